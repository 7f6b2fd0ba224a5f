#include "galaxy/random.h"

#include <cstdint>
#include <vector>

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
constexpr int GRID_W = 57;  // lattice width of the noise grid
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

inline uint32_t LatticeIndex(int x, int y) {
    return static_cast<uint32_t>(x) + 57u * static_cast<uint32_t>(y);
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
    c.n = static_cast<uint32_t>(iy) * 57u + static_cast<uint32_t>(ix);
    return c;
}

// Bilinear blend of one channel. The two horizontal blends are rounded to
// float, the vertical one is not: that is what the missions were tuned on.
inline double Blend(const SCell& c, int channel) {
    const double tl = g_nRandTable[c.n & TABLE_MASK][channel];
    const double tr = g_nRandTable[(c.n + 1) & TABLE_MASK][channel];
    const double bl = g_nRandTable[(c.n + 57) & TABLE_MASK][channel];
    const double br = g_nRandTable[(c.n + 58) & TABLE_MASK][channel];
    const float top = static_cast<float>(tl + (tr - tl) * c.fx);
    const float bottom = static_cast<float>(bl + (br - bl) * c.fx);
    return top + (static_cast<double>(bottom) - top) * c.fy;
}

}  // namespace

int g_nSeed = 0;
int g_nStartPoint = 0;

float prand2(int x, int y) {
    return HashIndex(LatticeIndex(x, y), primes[FoldRow(g_nSeed)]);
}

double rande() {
    const int k = g_nStartPoint;
    // Wraps instead of overflowing when the turn loop started near INT_MAX.
    g_nStartPoint = static_cast<int>(static_cast<uint32_t>(k) + 1u);
    return (static_cast<double>(prand2(k, 0)) + 1.0) / 2.0;
}

void psrand(int seed) {
    const int row0 = FoldRow(seed);
    const int row1 = FoldRow(row0 + 1);

    // The raw hashes with PAD entries of wrap-around on each side, so the
    // smoothing below reads T[i-58 .. i+58] without masking every index.
    std::vector<float> t(2 * (RAND_TABLE_SIZE + 2 * PAD));
    float* raw = t.data() + 2 * PAD;
    for (uint32_t i = 0; i < RAND_TABLE_SIZE; ++i) {
        raw[2 * i] = HashIndex(i, primes[row0]);
        raw[2 * i + 1] = HashIndex(i, primes[row1]);
    }
    for (int i = 0; i < 2 * PAD; ++i) {
        t[i] = raw[2 * RAND_TABLE_SIZE - 2 * PAD + i];
        raw[2 * RAND_TABLE_SIZE + i] = raw[i];
    }

    // 3x3 blur on the 57-wide grid; both channels run through the same
    // arithmetic, so the table is smoothed as one array of floats with
    // every offset doubled. The order of additions is fixed: it decides
    // the last bit of every value.
    float* out = &g_nRandTable[0][0];
    const int L = 2, R = 2, U = 2 * GRID_W, D = 2 * GRID_W;
    for (int j = 0; j < 2 * RAND_TABLE_SIZE; ++j) {
        const float* p = raw + j;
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
        out[j] = acc;
    }
    g_nSeed = row1;
}

double InterpolatedNoise(float x, float y) {
    return Blend(CellOf(x, y), g_nSeed & 1);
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

void PerlinNoise_2D_Pair(float x, float y, float persistence, int octaves, float* noise0,
                         float* noise1) {
    float total0 = 0.0f, total1 = 0.0f;
    float frequency = 1.0f;
    float amplitude = 1.0f;
    for (int i = 0; i < octaves - 1; ++i) {
        frequency = frequency * 2.0f;
        amplitude = amplitude * persistence;
        const SCell c = CellOf(x * frequency, y * frequency);
        total0 = static_cast<float>(total0 + Blend(c, 0) * amplitude);
        total1 = static_cast<float>(total1 + Blend(c, 1) * amplitude);
    }
    *noise0 = total0;
    *noise1 = total1;
}

float GetRandTableEntry(int index, int channel) {
    return g_nRandTable[static_cast<uint32_t>(index) & TABLE_MASK][channel & 1];
}
