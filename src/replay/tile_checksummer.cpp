/*
 * Keeps one term per tile for each layer, with their wrapping sum, and refreshes the checksum in
 * Start on the caller's thread. A new or unwatched layer has all its terms worked out, one row of
 * tiles at a time. A watched layer has only the watch's written blocks worked out again: each old
 * term is taken out of the sum and the new one added, since the layer's checksum depends on the
 * terms only through that sum. Result just combines the stored hashes and never waits.
 */
#include "replay/tile_checksummer.h"

#include <allegro.h>

#include "replay/world_checksum_detail.h"

using namespace world_checksum_detail;

static_assert(LAYER_BLOCK_SIZE == TILE_SIZE, "a written block is a tile to hash again");

STileChecksummer::~STileChecksummer() {
    StopLayerWatch(&m_space.watch);
    StopLayerWatch(&m_subspace.watch);
}

void STileChecksummer::Start(const ActionParam& world) {
    m_nAllButLayers = HashAllButLayers(world);
    TakeLayer(&m_space, world.pSpace);
    TakeLayer(&m_subspace, world.pSubspace);
}

uint64_t STileChecksummer::Result() { return WithLayers(m_nAllButLayers, m_space.nHash, m_subspace.nHash); }

void STileChecksummer::TakeLayer(SLayerTiles* tiles, BITMAP* layer) {
    if (!layer) {
        StopLayerWatch(&tiles->watch);
        tiles->pLayer = nullptr;
        tiles->nHash = 0;
        return;
    }
    const int across = TilesAcross(layer->w);
    if (tiles->pLayer != layer || !tiles->bWatched) {
        // A layer seen for the first time (or one nobody could watch) is
        // hashed whole.
        StopLayerWatch(&tiles->watch);
        tiles->pLayer = layer;
        tiles->bWatched = StartLayerWatch(&tiles->watch, layer);
        tiles->vTerms.resize(static_cast<size_t>(across) * TilesAcross(layer->h));
        tiles->nSum = 0;
        for (int ty = 0; ty < TilesAcross(layer->h); ++ty)
            TileRowTerms(layer->line, layer->w, layer->h, ty, &tiles->vTerms[static_cast<size_t>(ty) * across]);
        for (uint64_t term : tiles->vTerms) tiles->nSum += term;
    } else {
        for (int block : tiles->watch.vnWritten) {
            uint64_t& term = tiles->vTerms[static_cast<size_t>(block)];
            tiles->nSum -= term;
            // A block number is the tile's index row by row: with 10 tiles across, block 23 is
            // tileX 3, tileY 2.
            term = TileTerm(layer->line, layer->w, layer->h, block % across, block / across);
            tiles->nSum += term;
        }
        ClearLayerWatch(&tiles->watch);
    }
    tiles->nHash = FinishTiles(layer->w, layer->h, tiles->nSum);
}
