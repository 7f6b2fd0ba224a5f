// The checksum of worlds whose layers are hashed tile by tile: each layer's
// tile terms are kept, and a turn hashes again only the tiles the
// simulation wrote (the layer watch's blocks are the checksum's tiles). That
// is little enough to do at once, on the caller's thread.
#pragma once

#include <cstdint>
#include <vector>

#include "replay/world_checksummer.h"
#include "shared/world.h"
#include "sim/layer_watch.h"

class STileChecksummer : public IWorldChecksummer {
public:
    STileChecksummer() = default;
    ~STileChecksummer() override;

    void Start(const ActionParam& world) override;
    uint64_t Result() override;

private:
    struct SLayerTiles {
        BITMAP* pLayer = nullptr;  // null: no layer
        SLayerWatch watch;
        bool bWatched = false;
        std::vector<uint64_t> vTerms;  // one per tile, row by row
        uint64_t nSum = 0;
        uint64_t nHash = 0;
    };
    static void TakeLayer(SLayerTiles* tiles, BITMAP* layer);

    SLayerTiles m_space;
    SLayerTiles m_subspace;
    uint64_t m_nAllButLayers = 0;
};
