// The pieces of the world checksum, for the checksummer that works them out
// a part at a time (world_checksummer.h). Nothing else should need them.
#pragma once

#include <cstdint>

#include "shared/world.h"

namespace world_checksum_detail {

// A layer's hash by rows runs four lanes through its rows in order,
// starting here: it can go on from the lanes after any row. A tile's hash
// starts its four lanes here too.
constexpr uint64_t FIRST_LANES[4] = {1, 2, 3, 4};
// Rows y0..y1-1 (each `w` bytes, lines[y]) into the lanes.
void HashRows(const unsigned char* const* lines, int w, int y0, int y1, uint64_t lanes[4]);
// A w x h layer's checksum from its lanes after the last row.
uint64_t FinishLayer(int w, int h, const uint64_t lanes[4]);
// A tiled layer's tiles are numbered row by row, the last of each row and
// column cut by the layer's edge; a tile's term depends on its number and
// its pixels, and the layer's checksum on the wrapping sum of the terms.
constexpr int TILE_SIZE = 32;
inline int TilesAcross(int pixels) { return (pixels + TILE_SIZE - 1) / TILE_SIZE; }
uint64_t TileTerm(const unsigned char* const* lines, int w, int h, int tileX, int tileY);
// The terms of every tile in row `tileY` of tiles, into terms[0..]: the
// same numbers as TileTerm, faster for many.
void TileRowTerms(const unsigned char* const* lines, int w, int h, int tileY, uint64_t* terms);
uint64_t FinishTiles(int w, int h, uint64_t sumOfTerms);

// The world's checksum is the hash of everything but the layers, then each
// layer's checksum (0 for a missing one).
uint64_t HashAllButLayers(const ActionParam& world);
uint64_t WithLayers(uint64_t allButLayers, uint64_t space, uint64_t subspace);

}  // namespace world_checksum_detail
