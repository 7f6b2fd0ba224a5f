#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "sim/starmatter.h"
#include "test_layer.h"

namespace {

// The disc both operations work on: R pixels up and down, R - 1 sideways.
bool InDisc(int dx, int dy, int R) { return dx > -R && dx < R && dx * dx + dy * dy <= R * R; }

}  // namespace

TEST(Harvest, FullMatterTakesByDistanceAndOnlyFromTheDisc) {
    TestLayer space(64, 64, 50);
    int remaining = -7;
    const int gained = HarvestStarMatter(space.bmp, 32, 32, 14, &remaining);

    EXPECT_EQ(space.at(32, 32), 40);      // centre: 10
    EXPECT_EQ(space.at(44, 32), 49);      // d = 12: 1
    EXPECT_EQ(space.at(44, 35), 49);      // d = 12.37: 1
    EXPECT_EQ(space.at(44, 36), 50);      // d = 12.65: nothing
    EXPECT_EQ(space.at(32, 32 - 13), 50);  // d = 13: nothing

    long taken = 0;
    int discPixels = 0;
    for (int y = 0; y < 64; y++) {
        for (int x = 0; x < 64; x++) {
            const int dx = x - 32, dy = y - 32;
            if (InDisc(dx, dy, 14)) {
                discPixels++;
                taken += 50 - space.at(x, y);
            } else {
                ASSERT_EQ(space.at(x, y), 50) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(gained, taken);
    EXPECT_GT(gained, 0);
    EXPECT_EQ(remaining, discPixels * 50 - gained);

    // Draining goes on until the disc is empty; an empty disc gives nothing.
    for (int k = 0; k < 10; k++) HarvestStarMatter(space.bmp, 32, 32, 14, nullptr);
    EXPECT_EQ(space.at(32, 32), 0);
}

TEST(Harvest, EmptyDiscGivesNothingAndReportsNothingLeft) {
    TestLayer space(64, 64, 0);
    int remaining = 123;
    EXPECT_EQ(HarvestStarMatter(space.bmp, 32, 32, 14, &remaining), 0);
    EXPECT_EQ(remaining, 0);
    EXPECT_EQ(space.sum(), 0);
}

TEST(Harvest, PixelPoorerThanItsTakeGivesWhatItHas) {
    TestLayer space(64, 64, 0);
    space.set(32, 32, 50);  // take 10
    space.set(35, 32, 4);   // d = 3: take 7
    int remaining = 0;
    EXPECT_EQ(HarvestStarMatter(space.bmp, 32, 32, 14, &remaining), 10 + 4);
    EXPECT_EQ(space.at(35, 32), 0);
    EXPECT_EQ(remaining, 40);  // the exhausted pixel adds nothing
}

TEST(Harvest, DiscAtTheEdgeTouchesOnlyPixelsInside) {
    // The layer is a sub-bitmap of a larger one, so a write past its edge
    // would land in the frame around it and show.
    TestLayer outer(100, 100, 77);
    BITMAP* inner = create_sub_bitmap(outer.bmp, 20, 20, 40, 40);
    clear_to_color(inner, 50);
    int remaining = 0;
    const int gained = HarvestStarMatter(inner, 3, 0, 14, &remaining);
    EXPECT_EQ(inner->line[0][3], 40);
    long taken = 0;
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 40; x++) taken += 50 - inner->line[y][x];
    EXPECT_EQ(gained, taken);
    destroy_bitmap(inner);
    for (int y = 0; y < 100; y++) {
        for (int x = 0; x < 100; x++) {
            if (x < 20 || x >= 60 || y < 20 || y >= 60) {
                ASSERT_EQ(outer.at(x, y), 77) << x << "," << y;
            }
        }
    }

    // A centre far outside the layer changes nothing and does not fault.
    TestLayer small(16, 16, 50);
    EXPECT_EQ(HarvestStarMatter(small.bmp, -500, 4000, 42, &remaining), 0);
    EXPECT_EQ(remaining, 0);
    EXPECT_EQ(small.sum(), 50L * 16 * 16);
}

TEST(DestroyStars, SmallDiscLossGrowsWithDistance) {
    struct Case {
        int dx, dy, loss;
    };
    const Case cases[] = {
        {0, 0, 0},                                         // centre
        {1, 0, 2},  {-1, 0, 2}, {0, 1, 2},  {0, -1, 2},    // trunc(5.05 * 0.5)
        {1, 1, 3},  {-1, 1, 3}, {1, -1, 3}, {-1, -1, 3},   // trunc(7.142 * 0.5)
        {0, 2, 5},  {0, -2, 5},                            // trunc(10.1 * 0.5)
        {2, 0, 0},  {-2, 0, 0}, {2, 1, 0},  {1, 2, 0},     // outside the disc
    };
    TestLayer layer(16, 16, 50);
    DestroyStars(layer.bmp, 8, 8, 2, 0.5f);
    for (const Case& c : cases) EXPECT_EQ(layer.at(8 + c.dx, 8 + c.dy), 50 - c.loss) << c.dx << "," << c.dy;
    EXPECT_EQ(layer.sum(), 50L * 256 - (4 * 2 + 4 * 3 + 2 * 5));
}

TEST(DestroyStars, WeakStrengthChangesNothingAndValuesStopAtZero) {
    TestLayer layer(16, 16, 50);
    DestroyStars(layer.bmp, 8, 8, 2, 0.098f);
    EXPECT_EQ(layer.sum(), 50L * 256);

    TestLayer thin(16, 16, 3);
    DestroyStars(thin.bmp, 8, 8, 2, 1.0e9f);
    EXPECT_EQ(thin.at(8, 8), 3);
    EXPECT_EQ(thin.at(8, 10), 0);
    EXPECT_EQ(thin.at(9, 9), 0);
}

TEST(DestroyStars, PathLeavesAFurrowFivePixelsWide) {
    TestLayer layer(64, 32, 60);
    for (int x = 10; x <= 50; x++) DestroyStars(layer.bmp, x, 16, 2, 1.0f);
    for (int x = 12; x <= 48; x++) {
        EXPECT_EQ(layer.at(x, 13), 60);
        EXPECT_EQ(layer.at(x, 19), 60);
        // Row by row: the rim of the disc straight above or below (10); one
        // row off, the disc of the same column (5) and both diagonals (7 each);
        // on the path, the two neighbours' sides (5 each).
        const int expected[5] = {50, 41, 50, 41, 50};
        for (int dy = -2; dy <= 2; dy++) EXPECT_EQ(layer.at(x, 16 + dy), expected[dy + 2]) << x << "," << dy;
    }
}

TEST(DestroyStars, DiscAtACornerStaysInside) {
    TestLayer layer(8, 8, 40);
    DestroyStars(layer.bmp, 0, 0, 2, 1.0f);
    DestroyStars(layer.bmp, 7, 7, 2, 1.0f);
    EXPECT_EQ(layer.at(0, 0), 40);
    EXPECT_EQ(layer.at(1, 0), 35);
    EXPECT_EQ(layer.at(0, 2), 30);
    EXPECT_EQ(layer.at(6, 6), 33);
}

namespace {

// Both disc operations as they were first written: column by column, a
// square root per pixel. The row-by-row tables must give the same bytes and
// sums; this is the yardstick.
template <typename Fn>
void FirstDiscWalk(BITMAP* layer, int x, int y, int R, Fn fn) {
    for (int i = 0; i < R; i++) {
        const int jMax = static_cast<int>(std::sqrt(static_cast<double>(static_cast<float>(R * R - i * i))));
        for (int j = 0; j <= jMax; j++) {
            const float d = std::sqrt(static_cast<float>(i * i + j * j));
            const int xs[2] = {x + i, x - i}, ys[2] = {y + j, y - j};
            for (int a = 0; a < (i == 0 ? 1 : 2); a++) {
                if (xs[a] < 0 || xs[a] >= layer->w) continue;
                for (int b = 0; b < (j == 0 ? 1 : 2); b++) {
                    if (ys[b] < 0 || ys[b] >= layer->h) continue;
                    fn(layer->line[ys[b]][xs[a]], d);
                }
            }
        }
    }
}

int FirstHarvest(BITMAP* space, int x, int y, int R, int* outRemaining) {
    int gained = 0, remaining = 0;
    const float k = -10.1f / static_cast<float>(R);
    FirstDiscWalk(space, x, y, R, [&](unsigned char& pixel, float d) {
        const int v = pixel;
        if (v <= 0) return;
        const int take = static_cast<int>(d * k + 10.0f);
        int left = v - take;
        if (left < 0) {
            gained += v;
            left = 0;
        } else {
            gained += take;
            remaining += left;
        }
        pixel = static_cast<unsigned char>(left);
    });
    *outRemaining = remaining;
    return gained;
}

void FirstDestroy(BITMAP* layer, int x, int y, int R, float strength) {
    const float k = 10.1f / static_cast<float>(R) * strength;
    FirstDiscWalk(layer, x, y, R, [&](unsigned char& pixel, float d) {
        const int v = pixel;
        if (v <= 0) return;
        const float loss = d * k;
        if (!(loss > 0.0f)) return;
        pixel = loss >= static_cast<float>(v) ? 0 : static_cast<unsigned char>(v - static_cast<int>(loss));
    });
}

bool SameBytes(const TestLayer& a, const TestLayer& b) {
    for (int y = 0; y < a.bmp->h; y++)
        if (std::memcmp(a.bmp->line[y], b.bmp->line[y], a.bmp->w) != 0) return false;
    return true;
}

}  // namespace

// Random layers (empty, thin and rich pixels), radii of the game and beyond
// the kept tables, centres inside, on the edges and outside, strengths from
// nothing to overwhelming: the same layer, gain and remainder as the walk
// the disc operations were first written as.
TEST(DiscOperations, RowTablesGiveWhatTheFirstColumnWalkGave) {
    std::srand(41);
    for (int round = 0; round < 400; ++round) {
        const int w = 40 + std::rand() % 90, h = 40 + std::rand() % 90;
        TestLayer mine(w, h, 0), first(w, h, 0);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                const int v = std::rand() % 3 == 0 ? 0 : std::rand() % (round % 2 ? 12 : 100);
                mine.set(x, y, v);
                first.set(x, y, v);
            }
        const int radii[] = {1, 2, 10, 14, 42, 1 + std::rand() % 60, 250 + std::rand() % 20};
        const int R = radii[round % 7];
        const int x = std::rand() % (w + 2 * R) - R, y = std::rand() % (h + 2 * R) - R;
        if (round % 3 == 0) {
            const float strengths[] = {0.0f, 0.05f, 0.5f, 1.0f, 37.0f, -1.0f};
            const float strength = strengths[round % 6];
            DestroyStars(mine.bmp, x, y, R, strength);
            FirstDestroy(first.bmp, x, y, R, strength);
        } else {
            int remaining = -1, firstRemaining = -2;
            const int gained = HarvestStarMatter(mine.bmp, x, y, R, &remaining);
            ASSERT_EQ(gained, FirstHarvest(first.bmp, x, y, R, &firstRemaining)) << R << " at " << x << "," << y;
            ASSERT_EQ(remaining, firstRemaining) << R << " at " << x << "," << y;
        }
        ASSERT_TRUE(SameBytes(mine, first)) << "round " << round << ": R " << R << " at " << x << "," << y;
    }
}
