/*
 * Converts planets to the records a header keeps and back, field by field, with nAILevel stored as
 * nLevel. It also hashes a mission's text and images into the SHA-256 digest that a header carries
 * beside the mission.
 */
#include "replay/game_header.h"

#include "replay/byte_codec.h"

SDigest MissionDigest(const SMissionFiles& mission) {
    // Lengths first, so that moving bytes from one part to the next changes it.
    SByteWriter w;
    w.Blob(mission.sText);
    // The image count is hashed as well. Dropping or adding an image therefore changes the digest
    // even when the bytes that remain are the same.
    w.U32(static_cast<uint32_t>(mission.vImages.size()));
    for (const SMissionImage& image : mission.vImages) {
        w.Blob(image.sName);
        w.Blob(image.sBytes);
    }
    SSha256 sha;
    sha.Add(w.Bytes());
    return sha.Finish();
}

SRecordedPlanet RecordPlanet(const SPlanet& planet) {
    SRecordedPlanet recorded;
    recorded.sName = planet.sName;
    recorded.nRace = planet.nRace;
    recorded.bAI = planet.bAI;
    recorded.nX = planet.nX;
    recorded.nY = planet.nY;
    // The header's nLevel holds the planet's nAILevel.
    recorded.nLevel = planet.nAILevel;
    return recorded;
}

SPlanet PlanetFromRecord(const SRecordedPlanet& recorded) {
    SPlanet planet;
    planet.nX = recorded.nX;
    planet.nY = recorded.nY;
    planet.sName = recorded.sName;
    planet.nRace = recorded.nRace;
    planet.bAI = recorded.bAI;
    planet.nAILevel = recorded.nLevel;
    return planet;
}
