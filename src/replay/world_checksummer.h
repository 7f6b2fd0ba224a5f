// The world checksum of one game turn after turn, at a fraction of the cost
// of working it out whole each time: a checksummer watches the layers and
// hashes again only what the simulation wrote since the turn before. The
// numbers are those of WorldChecksum with the same ELayerHash.
#pragma once

#include <cstdint>
#include <memory>

#include "replay/world_checksum.h"
#include "shared/world.h"

class IWorldChecksummer {
public:
    IWorldChecksummer() = default;
    IWorldChecksummer(const IWorldChecksummer&) = delete;
    IWorldChecksummer& operator=(const IWorldChecksummer&) = delete;
    virtual ~IWorldChecksummer() = default;

    // Takes the world as it is now and starts working out its checksum; the
    // simulation may write the layers again as soon as this returns. Only
    // the simulation may write them while this lives (it sees no other
    // writes): a new mission needs a new checksummer.
    virtual void Start(const ActionParam& world) = 0;
    // The checksum of the world that Start took last (waits for it).
    virtual uint64_t Result() = 0;
    uint64_t Checksum(const ActionParam& world) {
        Start(world);
        return Result();
    }
};

std::unique_ptr<IWorldChecksummer> MakeWorldChecksummer(ELayerHash kind);
