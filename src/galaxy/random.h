// The galaxy's own repeatable randomness: an integer hash, the action-phase
// sequence rande, a smoothed table filled from a seed, and value noise.
#pragma once

constexpr int RAND_TABLE_SIZE = 1 << 20;

extern int g_nSeed;        // hash row 0..19, or noise channel 0..1
extern int g_nStartPoint;  // next index of the rande sequence

float prand2(int x, int y);
double rande();
void psrand(int seed);
double InterpolatedNoise(float x, float y);
float PerlinNoise_2D(float x, float y, float persistence, int octaves);
// Read access to the smoothed table (channel 0 or 1), for tests and tools.
float GetRandTableEntry(int index, int channel);
