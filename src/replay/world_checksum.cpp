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
    // The lanes stay in registers: written through `lanes` they could be
    // the bytes of a row, as far as the compiler knows.
    uint64_t lane[4] = {lanes[0], lanes[1], lanes[2], lanes[3]};
    for (int y = y0; y < y1; ++y) {
        const unsigned char* row = lines[y];
        int x = 0;
        for (; x + 32 <= w; x += 32) {
            uint64_t v[4];
            std::memcpy(v, row + x, sizeof v);
            for (int k = 0; k < 4; ++k) lane[k] = Mix(lane[k], v[k]);
        }
        uint64_t tail = static_cast<uint64_t>(y) << 32;
        for (; x < w; ++x) tail = Mix(tail, row[x]);
        lane[0] = Mix(lane[0], tail);
    }
    for (int k = 0; k < 4; ++k) lanes[k] = lane[k];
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
