#include "replay/world_checksum.h"
#include "replay/world_checksum_detail.h"

#include <allegro.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;

inline uint64_t Mix(uint64_t h, uint64_t w) {
    h = (h ^ w) * kMul;
    return h ^ (h >> 29);
}

// A final avalanche, so that nearby states give unrelated numbers.
inline uint64_t Finish(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    return h ^ (h >> 33);
}

struct SHasher {
    uint64_t h = 0x243F6A8885A308D3ull;
    void Int(int64_t v) { h = Mix(h, static_cast<uint64_t>(v)); }
    void Float(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        h = Mix(h, bits);
    }
};

void AddPlanet(SHasher& s, const SPlanet& p) {
    // Control (bAI, bReady) and the name are no part of the world's course.
    s.Int(p.nX);
    s.Int(p.nY);
    s.Int(p.nState);
    s.Int(p.nGenerators);
    s.Int(p.nShields);
    s.Int(p.nTargetX);
    s.Int(p.nTargetY);
    s.Float(p.fOrderAngle);
    s.Float(p.fOrderParam);
    s.Float(p.fWavePower);
    s.Float(p.fOrderCost);
    s.Int(p.nEnergy);
    s.Int(p.nHarvestable);
    s.Int(p.nShieldCharge);
    s.Int(p.bDead);
    s.Int(p.nScore);
    s.Int(p.nLastHitBy);
    s.Int(p.nRace);
}

void AddWave(SHasher& s, const SWave& w) {
    s.Int(w.nPower);
    s.Float(w.fAngleFrom);
    s.Float(w.fAngleTo);
    s.Int(w.nRadius);
    s.Int(w.nX);
    s.Int(w.nY);
    s.Int(static_cast<int64_t>(w.vfStrength.size()));
    for (float f : w.vfStrength) s.Float(f);
    s.Int(w.bSubspace);
    s.Int(w.nOwner);
}

void AddBomb(SHasher& s, const SBomb& b) {
    s.Int(b.nX);
    s.Int(b.nY);
    s.Float(b.fRange);
    s.Int(b.nDistance);
    s.Float(b.fAngle);
    s.Int(b.nDelay);
    s.Int(b.bExplodes);
    s.Int(b.bSubspace);
    s.Int(b.nPower);
    s.Int(b.nOwner);
}

void AddNPC(SHasher& s, const SNPC& n) {
    s.Float(n.fX);
    s.Float(n.fY);
    s.Float(n.fAngle);
    s.Int(n.nType);
    s.Int(n.nTimer);
    s.Int(n.nRange);
    s.Int(n.nEnergy);
    s.Int(n.nOwner);
    s.Int(n.nFireCount);
}

template <typename List, typename Fn>
void AddList(SHasher& s, const List* list, Fn add) {
    s.Int(list ? static_cast<int64_t>(list->size()) : -1);
    if (!list) return;
    for (const auto& item : *list) add(s, item);
}

}  // namespace

namespace world_checksum_detail {

void HashRows(const unsigned char* const* lines, int w, int y0, int y1, uint64_t lanes[4]) {
    // The lanes stay in registers, one variable each (written through
    // `lanes` they could be the bytes of a row, as far as the compiler
    // knows, and an array of them goes through the stack): the hash is as
    // fast as four chains of multiplies allow.
    uint64_t a = lanes[0], b = lanes[1], c = lanes[2], d = lanes[3];
    for (int y = y0; y < y1; ++y) {
        const unsigned char* row = lines[y];
        int x = 0;
        for (; x + 32 <= w; x += 32) {
            uint64_t v0, v1, v2, v3;
            std::memcpy(&v0, row + x, 8);
            std::memcpy(&v1, row + x + 8, 8);
            std::memcpy(&v2, row + x + 16, 8);
            std::memcpy(&v3, row + x + 24, 8);
            a = Mix(a, v0);
            b = Mix(b, v1);
            c = Mix(c, v2);
            d = Mix(d, v3);
        }
        uint64_t tail = static_cast<uint64_t>(y) << 32;
        for (; x < w; ++x) tail = Mix(tail, row[x]);
        a = Mix(a, tail);
    }
    lanes[0] = a;
    lanes[1] = b;
    lanes[2] = c;
    lanes[3] = d;
}

uint64_t FinishLayer(int w, int h, const uint64_t lanes[4]) {
    uint64_t hash = Mix(static_cast<uint64_t>(w), static_cast<uint64_t>(h));
    for (int k = 0; k < 4; ++k) hash = Mix(hash, lanes[k]);
    return Finish(hash);
}

namespace {

// One row of a tile (32 bytes) into its four lanes.
inline void MixTileRow(const unsigned char* p, uint64_t& l0, uint64_t& l1, uint64_t& l2, uint64_t& l3) {
    uint64_t v0, v1, v2, v3;
    std::memcpy(&v0, p, 8);
    std::memcpy(&v1, p + 8, 8);
    std::memcpy(&v2, p + 16, 8);
    std::memcpy(&v3, p + 24, 8);
    l0 = Mix(l0, v0);
    l1 = Mix(l1, v1);
    l2 = Mix(l2, v2);
    l3 = Mix(l3, v3);
}

inline uint64_t TileEnd(int tileX, int tileY, uint64_t l0, uint64_t l1, uint64_t l2, uint64_t l3) {
    uint64_t term = Mix(0x13198A2E03707344ull, static_cast<uint64_t>(tileY) << 32 | static_cast<uint32_t>(tileX));
    term = Mix(Mix(Mix(Mix(term, l0), l1), l2), l3);
    return Finish(term);
}

static_assert(TILE_SIZE == 32, "a tile's row is four words");

}  // namespace

uint64_t TileTerm(const unsigned char* const* lines, int w, int h, int tileX, int tileY) {
    const int x0 = tileX * TILE_SIZE, y0 = tileY * TILE_SIZE;
    const int across = std::min(TILE_SIZE, w - x0), y1 = std::min(h, y0 + TILE_SIZE);
    uint64_t l0 = FIRST_LANES[0], l1 = FIRST_LANES[1], l2 = FIRST_LANES[2], l3 = FIRST_LANES[3];
    if (across == TILE_SIZE) {
        for (int y = y0; y < y1; ++y) MixTileRow(lines[y] + x0, l0, l1, l2, l3);
    } else {
        // A tile cut by the right edge: its rows padded with zeros (the
        // layer's width, in the layer's checksum, tells them apart).
        for (int y = y0; y < y1; ++y) {
            unsigned char padded[TILE_SIZE] = {};
            std::memcpy(padded, lines[y] + x0, static_cast<size_t>(across));
            MixTileRow(padded, l0, l1, l2, l3);
        }
    }
    return TileEnd(tileX, tileY, l0, l1, l2, l3);
}

void TileRowTerms(const unsigned char* const* lines, int w, int h, int tileY, uint64_t* terms) {
    // The whole tiles' rows are read in the layer's order, every tile's
    // lanes kept in a small table. By the end of a turn a layer is mostly
    // out of the caches, and rows read in order stream from memory much
    // better than a tile at a time, which jumps from row to row (recording
    // a game was measurably slower that way).
    const int y0 = tileY * TILE_SIZE, y1 = std::min(h, y0 + TILE_SIZE);
    const int whole = w / TILE_SIZE;
    constexpr int kGroup = 64;
    int tx = 0;
    while (tx < whole) {
        const int n = std::min(kGroup, whole - tx);
        uint64_t lanes[kGroup][4];
        for (int i = 0; i < n; ++i) std::copy(FIRST_LANES, FIRST_LANES + 4, lanes[i]);
        // Two rows at a time: a tile's lanes are fetched and put back once
        // for both.
        int y = y0;
        for (; y + 1 < y1; y += 2) {
            const unsigned char* row = lines[y] + tx * TILE_SIZE;
            const unsigned char* next = lines[y + 1] + tx * TILE_SIZE;
            for (int i = 0; i < n; ++i) {
                uint64_t l0 = lanes[i][0], l1 = lanes[i][1], l2 = lanes[i][2], l3 = lanes[i][3];
                MixTileRow(row + i * TILE_SIZE, l0, l1, l2, l3);
                MixTileRow(next + i * TILE_SIZE, l0, l1, l2, l3);
                lanes[i][0] = l0;
                lanes[i][1] = l1;
                lanes[i][2] = l2;
                lanes[i][3] = l3;
            }
        }
        for (; y < y1; ++y) {
            const unsigned char* row = lines[y] + tx * TILE_SIZE;
            for (int i = 0; i < n; ++i)
                MixTileRow(row + i * TILE_SIZE, lanes[i][0], lanes[i][1], lanes[i][2], lanes[i][3]);
        }
        for (int i = 0; i < n; ++i) terms[tx + i] = TileEnd(tx + i, tileY, lanes[i][0], lanes[i][1], lanes[i][2], lanes[i][3]);
        tx += n;
    }
    for (; tx < TilesAcross(w); ++tx) terms[tx] = TileTerm(lines, w, h, tx, tileY);
}

uint64_t FinishTiles(int w, int h, uint64_t sumOfTerms) {
    return Finish(Mix(Mix(0xA4093822299F31D0ull, static_cast<uint64_t>(w) << 32 | static_cast<uint32_t>(h)),
                      sumOfTerms));
}

uint64_t HashAllButLayers(const ActionParam& world) {
    SHasher s;
    s.Int(world.pnGameTime ? *world.pnGameTime : -1);
    s.Int(turn);
    AddList(s, world.pPlanets, AddPlanet);
    AddList(s, world.pWaves, AddWave);
    AddList(s, world.pBombs, AddBomb);
    AddList(s, world.pNPCs, AddNPC);
    return s.h;
}

uint64_t WithLayers(uint64_t allButLayers, uint64_t space, uint64_t subspace) {
    return Finish(Mix(Mix(allButLayers, space), subspace));
}

}  // namespace world_checksum_detail

using namespace world_checksum_detail;

uint64_t LayerChecksum(const BITMAP* layer, ELayerHash kind) {
    if (!layer) return 0;
    if (kind == ELayerHash::TILES) {
        std::vector<uint64_t> terms(static_cast<size_t>(TilesAcross(layer->w)));
        uint64_t sum = 0;
        for (int ty = 0; ty < TilesAcross(layer->h); ++ty) {
            TileRowTerms(layer->line, layer->w, layer->h, ty, terms.data());
            for (uint64_t term : terms) sum += term;
        }
        return FinishTiles(layer->w, layer->h, sum);
    }
    // Four independent lanes keep the multiplier busy; the layer is read
    // once, eight bytes at a time.
    uint64_t lanes[4] = {FIRST_LANES[0], FIRST_LANES[1], FIRST_LANES[2], FIRST_LANES[3]};
    HashRows(layer->line, layer->w, 0, layer->h, lanes);
    return FinishLayer(layer->w, layer->h, lanes);
}

uint64_t WorldChecksum(const ActionParam& world, ELayerHash kind) {
    return WithLayers(HashAllButLayers(world), LayerChecksum(world.pSpace, kind),
                      LayerChecksum(world.pSubspace, kind));
}
