#include "galaxy/random.h"

#include <algorithm>
#include <cstdint>

namespace {

// Hash coefficients: row 0 is the classic triple, rows 1..19 are successive
// primes in each column. Missions name a row through their seed, so this
// table is part of the file format and must never change.
const uint32_t primes[20][3] = {
    {15731, 789221, 1376312589}, {15271, 789533, 1376312489}, {15277, 789557, 1376312491},
    {15287, 789571, 1376312501}, {15289, 789577, 1376312507}, {15299, 789587, 1376312513},
    {15307, 789589, 1376312527}, {15313, 789611, 1376312543}, {15319, 789623, 1376312551},
    {15329, 789631, 1376312579}, {15331, 789653, 1376312627}, {15349, 789671, 1376312629},
    {15359, 789673, 1376312657}, {15361, 789683, 1376312687}, {15373, 789689, 1376312689},
    {15377, 789709, 1376312753}, {15383, 789713, 1376312783}, {15391, 789721, 1376312789},
    {15401, 789731, 1376312813}, {15413, 789739, 1376312857},
};

constexpr int NUM_ROWS = 20;
constexpr uint32_t TABLE_MASK = RAND_TABLE_SIZE - 1;
constexpr uint32_t GRID_W = 57;  // lattice width of the noise grid
constexpr int PAD = GRID_W + 1;  // farthest neighbour the smoothing reads

// Two channels side by side: the perturbation reads both at the same lattice
// point, so keeping them in one cache line halves the memory traffic.
float g_nRandTable[RAND_TABLE_SIZE][2];

// Row 0..19 for any int, so that no caller can index outside the table.
int FoldRow(int seed) {
    int r = seed % NUM_ROWS;
    return r < 0 ? r + NUM_ROWS : r;
}

// The hash proper. Unsigned arithmetic gives the 32-bit wrap-around the
// missions were made with, without signed overflow.
inline float HashIndex(uint32_t n, const uint32_t* abc) {
    n ^= n << 13;
    const uint32_t v = ((n * n * abc[0] + abc[1]) * n + abc[2]) & 0x7FFFFFFFu;
    // Exact in double (v < 2^31), then rounded once to float.
    return static_cast<float>(1.0 - static_cast<double>(v) / 1073741824.0);
}

// Lattice point (x, y) of the 57-wide grid, with 32-bit wrap-around.
inline uint32_t LatticeIndex(int x, int y) {
    return static_cast<uint32_t>(x) + GRID_W * static_cast<uint32_t>(y);
}

// The row/column split of a noise coordinate; coordinates are non-negative
// and far below 2^31 (missions cap scale and octaves).
struct SCell {
    uint32_t n;
    float fx, fy;
};

inline SCell CellOf(float x, float y) {
    const int ix = static_cast<int>(x);
    const int iy = static_cast<int>(y);
    SCell c;
    c.fx = x - static_cast<float>(ix);
    c.fy = y - static_cast<float>(iy);
    c.n = LatticeIndex(ix, iy);
    return c;
}

// Both channels of a table entry travel together as one pair of doubles
// (GCC/Clang vector extensions: each lane is plain IEEE arithmetic).
typedef double Pair __attribute__((vector_size(16)));
typedef float FloatPair __attribute__((vector_size(8)));

inline Pair EntryPair(uint32_t n) {
    const float* e = g_nRandTable[n & TABLE_MASK];
    const FloatPair f = {e[0], e[1]};
    return __builtin_convertvector(f, Pair);
}

inline Pair RoundToFloat(Pair v) {
    return __builtin_convertvector(__builtin_convertvector(v, FloatPair), Pair);
}

// The four corners of a lattice cell, kept as the left corners and the
// steps to the right ones (the differences are exact in double).
struct SCorners {
    Pair tl, dTop, bl, dBottom;
};

inline SCorners CornersAt(uint32_t n) {
    const Pair tl = EntryPair(n), tr = EntryPair(n + 1);
    const Pair bl = EntryPair(n + GRID_W), br = EntryPair(n + GRID_W + 1);
    return {tl, tr - tl, bl, br - bl};
}

// Bilinear blend of both channels. The two horizontal blends are rounded to
// float, the vertical one is not: that is what the missions were tuned on.
inline Pair Blend(const SCorners& k, float fx, float fy) {
    const Pair top = RoundToFloat(k.tl + k.dTop * static_cast<double>(fx));
    const Pair bottom = RoundToFloat(k.bl + k.dBottom * static_cast<double>(fx));
    return top + (bottom - top) * static_cast<double>(fy);
}

}  // namespace

thread_local int g_nSeed = 0;
thread_local int g_nStartPoint = 0;

float prand2(int x, int y) {
    return HashIndex(LatticeIndex(x, y), primes[FoldRow(g_nSeed)]);
}

double rande() {
    const int k = g_nStartPoint;
    // Wraps instead of overflowing when the turn loop started near INT_MAX.
    g_nStartPoint = static_cast<int>(static_cast<uint32_t>(k) + 1u);
    return (static_cast<double>(prand2(k, 0)) + 1.0) / 2.0;
}

void FillSmoothedEntries(int seed, unsigned count, float* out) {
    const uint32_t* abc0 = primes[FoldRow(seed)];
    const uint32_t* abc1 = primes[FoldRow(FoldRow(seed) + 1)];
    if (count > static_cast<unsigned>(RAND_TABLE_SIZE)) count = RAND_TABLE_SIZE;

    // The smoothing of entry i reads the raw hashes of i-58 .. i+58 (indices
    // wrapping around the table). A hash is a pure function of its index, so
    // the raw values are made block by block in a small buffer with PAD
    // entries of margin on each side, instead of a second 8 MiB table.
    constexpr int BLOCK = 4096;
    float raw[2 * (BLOCK + 2 * PAD)];
    for (uint32_t start = 0; start < count; start += BLOCK) {
        const int block = static_cast<int>(std::min<uint32_t>(BLOCK, count - start));
        for (int j = 0; j < block + 2 * PAD; ++j) {
            const uint32_t i = (start + static_cast<uint32_t>(j) - PAD) & TABLE_MASK;
            raw[2 * j] = HashIndex(i, abc0);
            raw[2 * j + 1] = HashIndex(i, abc1);
        }
        // 3x3 blur on the 57-wide grid; both channels run through the same
        // arithmetic, so the block is smoothed as one array of floats with
        // every offset doubled. The order of additions is fixed: it decides
        // the last bit of every value.
        const int L = 2, R = 2, U = 2 * GRID_W, D = 2 * GRID_W;
        const float* centre = raw + 2 * PAD;
        float* dst = out + 2 * static_cast<size_t>(start);
        for (int j = 0; j < 2 * block; ++j) {
            const float* p = centre + j;
            float sides = 0.0f;
            sides += p[-L];
            sides += p[-U];
            sides += p[D];
            sides += p[R];
            float corners = 0.0f;
            corners += p[-U - L];
            corners += p[D - L];
            corners += p[D + R];
            corners += p[-U + R];
            float acc = sides * 0.125f;
            acc = acc + corners * 0.0625f;
            acc = acc + p[0] * 0.25f;
            dst[j] = acc;
        }
    }
}

void psrand(int seed) {
    FillSmoothedEntries(seed, RAND_TABLE_SIZE, &g_nRandTable[0][0]);
    g_nSeed = FoldRow(FoldRow(seed) + 1);
}

double InterpolatedNoise(float x, float y) {
    const SCell c = CellOf(x, y);
    return Blend(CornersAt(c.n), c.fx, c.fy)[g_nSeed & 1];
}

float PerlinNoise_2D(float x, float y, float persistence, int octaves) {
    float total = 0.0f;
    float frequency = 1.0f;
    float amplitude = 1.0f;
    for (int i = 0; i < octaves - 1; ++i) {
        frequency = frequency * 2.0f;
        amplitude = amplitude * persistence;
        total = static_cast<float>(total + InterpolatedNoise(x * frequency, y * frequency) * amplitude);
    }
    return total;
}

float GetRandTableEntry(int index, int channel) {
    return g_nRandTable[static_cast<uint32_t>(index) & TABLE_MASK][channel & 1];
}
