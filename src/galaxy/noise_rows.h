// The turbulence noise of a layer, made a whole row at a time. Bit for bit
// what PerlinNoise_2D gives at every pixel (channel 0 and channel 1), but an
// octave's horizontal blends are worked out once per lattice row it falls
// on, and only the part of the seed's table that the layer reaches is filled.
#pragma once

#include <cstdint>
#include <vector>

// What every row of one layer's noise shares; read-only once prepared, so
// that several threads can make rows from it at once.
struct SNoiseField {
    int nWidth = 0;
    int nLayers = 0;                // octaves - 1 (none for 1 octave or fewer)
    float fScale = 1.0f;
    std::vector<float> vfXs;        // x / scale for every column
    std::vector<float> vfFrequency; // per layer: 2, 4, 8, ...
    std::vector<double> vfWeight;   // per layer: persistence, persistence^2, ...
    std::vector<float> vfTable;     // smoothed entries 0..n-1 of the seed, two channels each
};

// One thread's memory of the lattice rows its octaves last fell on.
struct SNoiseRowCache {
    const SNoiseField* pField = nullptr;  // the field the rows below belong to
    std::vector<int> vnLatticeRow;   // per layer; -1 before the first row
    std::vector<float> vfTop, vfBottom;  // per layer, 2 floats per column
};

// Sets up the noise of a w-wide, h-high layer for PerturbGalaxy's arguments
// (scale >= 1). Fills the table entries the layer's noise can read, or the
// whole table when its coordinates reach that far.
void PrepareNoiseField(SNoiseField* field, int seed, int w, int h, int scale, float persistence,
                       int octaves);
// Both channels of row y: noise[2x] is PerlinNoise_2D(x / scale, y / scale)
// with g_nSeed 0, noise[2x + 1] the same with g_nSeed 1. `noise` holds
// 2 * width floats. Touches no global.
void NoiseFieldRow(const SNoiseField& field, SNoiseRowCache* cache, int y, float* noise);
