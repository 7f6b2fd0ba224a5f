// The galaxy's own repeatable randomness: an integer hash, the action-phase
// sequence rande, a smoothed table filled from a seed, and value noise.
// Every result here is fixed to the bit: one mission gives one galaxy on
// every run and every machine.
#pragma once

constexpr int RAND_TABLE_SIZE = 1 << 20;

// Per thread, as the frame count (shared/world.h).
extern thread_local int g_nSeed;        // hash row 0..19, or noise channel 0..1
extern thread_local int g_nStartPoint;  // next index of the rande sequence

// Hash of lattice point (x, y) under row g_nSeed, in [-1, 1].
float prand2(int x, int y);
// Next value of the sequence, in [0, 1]; advances g_nStartPoint.
double rande();
// Fills the noise table for `seed` (channel 0 from row seed mod 20, channel 1
// from the next row) and leaves g_nSeed at (seed + 1) mod 20. A negative seed
// is folded into 0..19 the same way.
void psrand(int seed);
// Noise of channel g_nSeed (0 or 1) at (x, y); x and y non-negative, below 2^31.
double InterpolatedNoise(float x, float y);
// Sum of octaves - 1 layers of InterpolatedNoise, frequency 2, 4, 8, ...
float PerlinNoise_2D(float x, float y, float persistence, int octaves);
// The first `count` entries (count <= RAND_TABLE_SIZE) of the table psrand
// fills for `seed`, two floats each (channel 0, channel 1), into `out`:
// bit for bit the same values, without touching the module's table.
void FillSmoothedEntries(int seed, unsigned count, float* out);
// Read access to the smoothed table (channel 0 or 1), for tests and tools.
float GetRandTableEntry(int index, int channel);
