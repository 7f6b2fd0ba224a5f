#include "replay/world_checksum.h"
#include "replay/world_checksum_detail.h"

#include <allegro.h>

#include <cstring>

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

uint64_t LayerChecksum(const BITMAP* layer) {
    if (!layer) return 0;
    // Four independent lanes keep the multiplier busy; the layer is read
    // once, eight bytes at a time.
    uint64_t lanes[4] = {FIRST_LANES[0], FIRST_LANES[1], FIRST_LANES[2], FIRST_LANES[3]};
    HashRows(layer->line, layer->w, 0, layer->h, lanes);
    return FinishLayer(layer->w, layer->h, lanes);
}

uint64_t WorldChecksum(const ActionParam& world) {
    return WithLayers(HashAllButLayers(world), LayerChecksum(world.pSpace), LayerChecksum(world.pSubspace));
}
