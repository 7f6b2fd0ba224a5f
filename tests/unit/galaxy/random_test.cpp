#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <cstdint>
#include <vector>

#include "galaxy/noise_rows.h"
#include "galaxy/random.h"

namespace {

const uint64_t kRows[][3] = {{15731, 789221, 1376312589}, {15271, 789533, 1376312489},
                             {15319, 789623, 1376312551}, {15401, 789731, 1376312813},
                             {15413, 789739, 1376312857}};

// The hash worked out in 64 bits and cut to 32 after every step: the
// wrap-around of the original 32-bit arithmetic, done a different way.
float ReferenceHash(int64_t x, int64_t y, const uint64_t* abc) {
    const uint64_t m = 0xFFFFFFFFu;
    uint64_t n = static_cast<uint64_t>(x + 57 * y) & m;
    n = (n ^ (n << 13)) & m;
    uint64_t v = (n * n) & m;
    v = (v * abc[0]) & m;
    v = (v + abc[1]) & m;
    v = (v * n) & m;
    v = (v + abc[2]) & m;
    v &= 0x7FFFFFFF;
    return static_cast<float>(1.0 - static_cast<double>(v) / 1073741824.0);
}

// One smoothed table entry worked out from the hash itself, indices masked.
float ReferenceSmoothed(int i, int row) {
    g_nSeed = row;
    auto t = [](int k) { return prand2(k & (RAND_TABLE_SIZE - 1), 0); };
    float sides = 0.0f;
    sides += t(i - 1);
    sides += t(i - 57);
    sides += t(i + 57);
    sides += t(i + 1);
    float corners = 0.0f;
    corners += t(i - 58);
    corners += t(i + 56);
    corners += t(i + 58);
    corners += t(i - 56);
    float acc = sides * 0.125f;
    acc = acc + corners * 0.0625f;
    acc = acc + t(i) * 0.25f;
    return acc;
}

}  // namespace

TEST(Hash, KnownValueOfTheOrigin) {
    g_nSeed = 0;
    EXPECT_EQ(prand2(0, 0), -0.28179097f);
    EXPECT_NEAR(prand2(0, 0), -0.2817910, 1e-7);
}

TEST(Hash, MatchesThirtyTwoBitWrapAroundForEveryRow) {
    const int rowIndex[] = {0, 1, 8, 18, 19};
    const int points[][2] = {{1, 0},       {58, 0},        {12345, 0},    {3, 7},
                             {-1, 0},      {0, -1},        {2047, 2047},  {1048575, 0},
                             {INT_MAX, 0}, {INT_MIN, 0},   {40000, 90000}};
    for (int r = 0; r < 5; ++r)
        for (const auto& p : points) {
            g_nSeed = rowIndex[r];
            EXPECT_EQ(prand2(p[0], p[1]), ReferenceHash(p[0], p[1], kRows[r]))
                << "row " << rowIndex[r] << " at " << p[0] << "," << p[1];
        }
}

TEST(Hash, DependsOnlyOnTheGridIndexAndStaysInRange) {
    g_nSeed = 4;
    EXPECT_EQ(prand2(1, 1), prand2(58, 0));
    EXPECT_EQ(prand2(0, 2), prand2(114, 0));
    for (int i = 0; i < 5000; ++i) {
        const float v = prand2(i * 7919, 0);
        EXPECT_GE(v, -1.0f);
        EXPECT_LE(v, 1.0f);
    }
}

TEST(Rande, WalksTheHashSequence) {
    g_nSeed = 0;
    g_nStartPoint = 0;
    EXPECT_NEAR(rande(), 0.3591045, 1e-7);
    EXPECT_EQ(g_nStartPoint, 1);
    EXPECT_EQ(rande(), (static_cast<double>(prand2(1, 0)) + 1.0) / 2.0);
    EXPECT_EQ(g_nStartPoint, 2);

    // Near the top of the int range the index wraps instead of overflowing.
    g_nStartPoint = INT_MAX;
    const double last = rande();
    EXPECT_EQ(last, (static_cast<double>(prand2(INT_MAX, 0)) + 1.0) / 2.0);
    EXPECT_EQ(g_nStartPoint, INT_MIN);
    const double next = rande();
    EXPECT_GE(next, 0.0);
    EXPECT_LE(next, 1.0);
}

class NoiseTable : public ::testing::Test {
protected:
    static void SetUpTestSuite() { psrand(7); }
    void SetUp() override {
        // Tests elsewhere refill the table; only reseed when needed.
        if (GetRandTableEntry(0, 0) != ReferenceSmoothed(0, 7)) psrand(7);
    }
};

TEST_F(NoiseTable, SmoothsTwoHashRowsWithWrapAround) {
    // Entry 0 and the last entry read across the ends of the table.
    for (int i : {0, 1, 57, 58, 12345, RAND_TABLE_SIZE - 58, RAND_TABLE_SIZE - 1}) {
        EXPECT_EQ(GetRandTableEntry(i, 0), ReferenceSmoothed(i, 7)) << "entry " << i;
        EXPECT_EQ(GetRandTableEntry(i, 1), ReferenceSmoothed(i, 8)) << "entry " << i;
    }
}

TEST(NoiseSeeds, LeaveTheSeedOnTheSecondRowAndWrapAtNineteen) {
    psrand(7);
    EXPECT_EQ(g_nSeed, 8);
    psrand(19);
    EXPECT_EQ(g_nSeed, 0);
    EXPECT_EQ(GetRandTableEntry(999, 0), ReferenceSmoothed(999, 19));
    EXPECT_EQ(GetRandTableEntry(999, 1), ReferenceSmoothed(999, 0));
    psrand(27);  // rows 7 and 8 again
    EXPECT_EQ(g_nSeed, 8);
    EXPECT_EQ(GetRandTableEntry(999, 0), ReferenceSmoothed(999, 7));
    psrand(-1);  // folded into 0..19: row 19
    EXPECT_EQ(g_nSeed, 0);
    EXPECT_EQ(GetRandTableEntry(5, 0), ReferenceSmoothed(5, 19));
    psrand(INT_MAX);  // 2147483647 mod 20 = 7; no overflow in seed + 1
    EXPECT_EQ(g_nSeed, 8);
}

TEST_F(NoiseTable, InterpolatesInsideACellAndHitsLatticePointsExactly) {
    for (int channel = 0; channel < 2; ++channel) {
        g_nSeed = channel;
        const float tl = GetRandTableEntry(3 + 57 * 5, channel);
        const float tr = GetRandTableEntry(4 + 57 * 5, channel);
        const float bl = GetRandTableEntry(3 + 57 * 6, channel);
        EXPECT_EQ(InterpolatedNoise(3.0f, 5.0f), tl);
        EXPECT_EQ(InterpolatedNoise(4.0f, 5.0f), tr);
        EXPECT_NEAR(InterpolatedNoise(3.5f, 5.0f), (tl + tr) / 2.0, 1e-7);
        EXPECT_NEAR(InterpolatedNoise(3.0f, 5.5f), (tl + bl) / 2.0, 1e-7);
        // Past the end of the table the lattice wraps to its start.
        EXPECT_EQ(InterpolatedNoise(4.0f, 18396.0f), GetRandTableEntry(0, channel));  // 4 + 57 * 18396 = 2^20
    }
}

TEST_F(NoiseTable, PerlinSumsOctavesFromFrequencyTwo) {
    g_nSeed = 0;
    EXPECT_EQ(PerlinNoise_2D(3.3f, 4.4f, 0.5f, 1), 0.0f);
    EXPECT_EQ(PerlinNoise_2D(3.3f, 4.4f, 0.5f, 0), 0.0f);
    EXPECT_EQ(PerlinNoise_2D(3.3f, 4.4f, 0.7f, 2),
              static_cast<float>(InterpolatedNoise(6.6f, 8.8f) * 0.7f));
    const float three = static_cast<float>(
        static_cast<float>(InterpolatedNoise(6.6f, 8.8f) * 0.7f) +
        InterpolatedNoise(13.2f, 17.6f) * static_cast<float>(0.7f * 0.7f));
    EXPECT_EQ(PerlinNoise_2D(3.3f, 4.4f, 0.7f, 3), three);
}

// The rows the turbulence is made of, against the plain functions point by
// point, over random layer sizes, scales, octave counts, persistences and
// seeds: the table filled only as far as the layer reaches must give the
// same bits as the whole table.
TEST(NoiseRows, AreBitForBitThePlainNoiseAtEveryPixel) {
    std::mt19937 random(2024);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const float persistences[] = {0.5f, 0.65f, 0.73f, 1.0f, 1.5f, -1.1f, 0.0f};
    for (int round = 0; round < 24; ++round) {
        const int w = pick(1, 90), h = pick(1, 70);
        const int scale = round % 4 == 0 ? pick(1, 3) : pick(4, 600);
        const int octaves = pick(0, 9);
        const float persistence = persistences[round % 7];
        const int seed = pick(0, 1000);
        SCOPED_TRACE(testing::Message() << w << "x" << h << " scale " << scale << " octaves " << octaves
                                        << " persistence " << persistence << " seed " << seed);
        SNoiseField field;
        PrepareNoiseField(&field, seed, w, h, scale, persistence, octaves);
        psrand(seed);
        SNoiseRowCache cache;
        std::vector<float> noise(2 * w);
        // Rows out of order too: the cache must follow any row.
        std::vector<int> rows;
        for (int y = 0; y < h; ++y) rows.push_back(y);
        std::shuffle(rows.begin(), rows.begin() + h / 2, random);
        for (int y : rows) {
            NoiseFieldRow(field, &cache, y, noise.data());
            for (int x = 0; x < w; ++x) {
                const float fx = static_cast<float>(x) / scale, fy = static_cast<float>(y) / scale;
                g_nSeed = 0;
                ASSERT_EQ(noise[2 * x], PerlinNoise_2D(fx, fy, persistence, octaves)) << x << "," << y;
                g_nSeed = 1;
                ASSERT_EQ(noise[2 * x + 1], PerlinNoise_2D(fx, fy, persistence, octaves)) << x << "," << y;
            }
        }
    }
}

// Rows at the far edge of a full layer at high frequency, where the indices
// wrap around the whole table.
TEST(NoiseRows, WrapAroundTheWholeTableAtHighFrequency) {
    const int w = 2048, h = 2048;
    SNoiseField field;
    PrepareNoiseField(&field, 11, w, h, 1, 0.6f, 8);
    EXPECT_EQ(field.vfTable.size(), 2u * RAND_TABLE_SIZE);
    psrand(11);
    SNoiseRowCache cache;
    std::vector<float> noise(2 * w);
    for (int y : {0, 1, 1031, 2047}) {
        NoiseFieldRow(field, &cache, y, noise.data());
        for (int x = 0; x < w; x += 7) {
            g_nSeed = 0;
            ASSERT_EQ(noise[2 * x], PerlinNoise_2D(float(x), float(y), 0.6f, 8)) << x << "," << y;
            g_nSeed = 1;
            ASSERT_EQ(noise[2 * x + 1], PerlinNoise_2D(float(x), float(y), 0.6f, 8)) << x << "," << y;
        }
    }
}
