#include "galaxy/noise_rows.h"

#include <algorithm>

#include "galaxy/random.h"

namespace {

constexpr uint32_t GRID_W = 57;  // lattice width of the noise grid (see random.h)
constexpr uint32_t TABLE_MASK = RAND_TABLE_SIZE - 1;

// 64 layers reach frequency 2^64, far past where coordinates fit an int.
constexpr int MAX_LAYERS = 64;

// The top and bottom blends of one octave along a lattice row, both channels:
// horizontal interpolation in double, each rounded once to float, as
// InterpolatedNoise does it.
void BlendLatticeRow(const SNoiseField& f, float frequency, uint32_t rowBase, float* top,
                     float* bottom) {
    const float* table = f.vfTable.data();
    for (int x = 0; x < f.nWidth; ++x) {
        const float fx = f.vfXs[x] * frequency;
        const int ix = static_cast<int>(fx);
        const double u = static_cast<double>(fx - static_cast<float>(ix));
        const uint32_t n = rowBase + static_cast<uint32_t>(ix);
        const float* tl = table + 2 * (n & TABLE_MASK);
        const float* tr = table + 2 * ((n + 1) & TABLE_MASK);
        const float* bl = table + 2 * ((n + GRID_W) & TABLE_MASK);
        const float* br = table + 2 * ((n + GRID_W + 1) & TABLE_MASK);
        for (int c = 0; c < 2; ++c) {
            const double t = tl[c], b = bl[c];
            top[2 * x + c] = static_cast<float>(t + (static_cast<double>(tr[c]) - t) * u);
            bottom[2 * x + c] = static_cast<float>(b + (static_cast<double>(br[c]) - b) * u);
        }
    }
}

typedef float Float4 __attribute__((vector_size(16)));
typedef double Double4 __attribute__((vector_size(32)));

// The per-pixel part of an octave: the vertical blend (in double, not
// rounded) added to the running sum (rounded to float). Plain IEEE operations
// lane by lane, no fused multiply-add (-ffp-contract=off): every variant of
// this loop gives the same bits.
__attribute__((always_inline)) inline void VerticalBlendBody(const float* top, const float* bottom, double fy,
                                                             double weight, int count, float* total) {
    int j = 0;
    for (; j + 4 <= count; j += 4) {
        Float4 t4, b4, s4;
        __builtin_memcpy(&t4, top + j, sizeof t4);
        __builtin_memcpy(&b4, bottom + j, sizeof b4);
        __builtin_memcpy(&s4, total + j, sizeof s4);
        const Double4 t = __builtin_convertvector(t4, Double4);
        const Double4 b = __builtin_convertvector(b4, Double4);
        const Double4 v = t + (b - t) * fy;
        const Double4 s = __builtin_convertvector(s4, Double4) + v * weight;
        s4 = __builtin_convertvector(s, Float4);
        __builtin_memcpy(total + j, &s4, sizeof s4);
    }
    for (; j < count; ++j) {
        const double t = top[j], b = bottom[j];
        const double v = t + (b - t) * fy;
        total[j] = static_cast<float>(static_cast<double>(total[j]) + v * weight);
    }
}

void AddVerticalBlendPortable(const float* top, const float* bottom, double fy, double weight, int count,
                              float* total) {
    VerticalBlendBody(top, bottom, fy, weight, count, total);
}

typedef void (*VerticalBlendFn)(const float*, const float*, double, double, int, float*);

// On x86-64 the same loop four doubles wide where the CPU has AVX2, chosen
// once at run time (a plain check, not an ifunc: the sanitizers' builds run
// resolvers before they are ready). AVX2 alone brings no fused multiply-add.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) void AddVerticalBlendAvx2(const float* top, const float* bottom, double fy,
                                                          double weight, int count, float* total) {
    VerticalBlendBody(top, bottom, fy, weight, count, total);
}

VerticalBlendFn PickVerticalBlend() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? AddVerticalBlendAvx2 : AddVerticalBlendPortable;
}
#else
VerticalBlendFn PickVerticalBlend() { return AddVerticalBlendPortable; }
#endif

const VerticalBlendFn AddVerticalBlend = PickVerticalBlend();

}  // namespace

void PrepareNoiseField(SNoiseField* field, int seed, int w, int h, int scale, float persistence,
                       int octaves) {
    SNoiseField& f = *field;
    f.nWidth = w;
    f.fScale = static_cast<float>(scale);
    f.vfXs.resize(w);
    for (int x = 0; x < w; ++x) f.vfXs[x] = static_cast<float>(x) / f.fScale;
    f.nLayers = std::min(std::max(octaves - 1, 0), MAX_LAYERS);
    f.vfFrequency.clear();
    f.vfWeight.clear();
    // Frequencies and weights in the order PerlinNoise_2D makes them.
    float frequency = 1.0f;
    float amplitude = 1.0f;
    // The highest entry any octave reads: the corner below right of the last
    // cell. Coordinates grow with x and y, so the last column and row hold it.
    uint64_t reach = 0;
    const float lastY = h > 0 ? static_cast<float>(h - 1) / f.fScale : 0.0f;
    const float lastX = w > 0 ? f.vfXs[w - 1] : 0.0f;
    for (int k = 0; k < f.nLayers; ++k) {
        frequency = frequency * 2.0f;
        amplitude = amplitude * persistence;
        f.vfFrequency.push_back(frequency);
        f.vfWeight.push_back(amplitude);
        const uint64_t ix = static_cast<uint64_t>(static_cast<int>(lastX * frequency));
        const uint64_t iy = static_cast<uint64_t>(static_cast<int>(lastY * frequency));
        reach = std::max(reach, ix + 1 + GRID_W * (iy + 1));
    }
    // Past the table's end the indices wrap around it: then it is filled whole.
    const uint32_t entries = reach + 1 < RAND_TABLE_SIZE ? static_cast<uint32_t>(reach + 1) : RAND_TABLE_SIZE;
    f.vfTable.assign(2 * static_cast<size_t>(entries), 0.0f);
    FillSmoothedEntries(seed, entries, f.vfTable.data());
}

void NoiseFieldRow(const SNoiseField& f, SNoiseRowCache* cache, int y, float* noise) {
    const int count = 2 * f.nWidth;
    if (cache->pField != &f || static_cast<int>(cache->vnLatticeRow.size()) != f.nLayers ||
        cache->vfTop.size() != static_cast<size_t>(count) * f.nLayers) {
        cache->pField = &f;
        cache->vnLatticeRow.assign(f.nLayers, -1);
        cache->vfTop.assign(static_cast<size_t>(count) * f.nLayers, 0.0f);
        cache->vfBottom.assign(static_cast<size_t>(count) * f.nLayers, 0.0f);
    }
    std::fill(noise, noise + count, 0.0f);
    const float fy = static_cast<float>(y) / f.fScale;
    for (int k = 0; k < f.nLayers; ++k) {
        const float ky = fy * f.vfFrequency[k];
        const int iy = static_cast<int>(ky);
        float* top = cache->vfTop.data() + static_cast<size_t>(count) * k;
        float* bottom = cache->vfBottom.data() + static_cast<size_t>(count) * k;
        if (cache->vnLatticeRow[k] != iy) {
            cache->vnLatticeRow[k] = iy;
            BlendLatticeRow(f, f.vfFrequency[k], GRID_W * static_cast<uint32_t>(iy), top, bottom);
        }
        AddVerticalBlend(top, bottom, static_cast<double>(ky - static_cast<float>(iy)), f.vfWeight[k], count,
                         noise);
    }
}
