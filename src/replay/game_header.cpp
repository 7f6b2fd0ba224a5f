#include "replay/game_header.h"

#include "replay/byte_codec.h"

SDigest MissionDigest(const SMissionFiles& mission) {
    // Lengths first, so that moving bytes from one part to the next changes it.
    SByteWriter w;
    w.Blob(mission.sText);
    w.U32(static_cast<uint32_t>(mission.vImages.size()));
    for (const SMissionImage& image : mission.vImages) {
        w.Blob(image.sName);
        w.Blob(image.sBytes);
    }
    SSha256 sha;
    sha.Add(w.Bytes());
    return sha.Finish();
}
