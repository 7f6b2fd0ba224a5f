#include <gtest/gtest.h>

#include <allegro.h>
#include <cmath>
#include <vector>

#include "gfx/aa.h"

namespace {

// A small 8-bit canvas with a known background.
class Canvas {
public:
    Canvas(int w, int h, int background = 0) : bmp_(create_bitmap(w, h)) {
        clear_to_color(bmp_, background);
    }
    ~Canvas() { destroy_bitmap(bmp_); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    BITMAP* bmp() const { return bmp_; }
    int at(int x, int y) const { return getpixel(bmp_, x, y); }
    int Changed(int background) const {
        int n = 0;
        for (int y = 0; y < bmp_->h; ++y)
            for (int x = 0; x < bmp_->w; ++x) n += at(x, y) != background;
        return n;
    }

private:
    BITMAP* bmp_;
};

// The pixels where two canvases differ, as (x, y) pairs.
std::vector<std::pair<int, int>> Differences(const Canvas& a, const Canvas& b) {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < a.bmp()->h; ++y)
        for (int x = 0; x < a.bmp()->w; ++x)
            if (a.at(x, y) != b.at(x, y)) out.emplace_back(x, y);
    return out;
}

const float kTwoPi = 6.28318530717958647692f;

TEST(BlendedPutpixel, MixesIndicesAndTruncates) {
    struct Case {
        int old, colour;
        float coverage;
        int expected;
    } cases[] = {
        {20, 100, 0.5f, 60}, {21, 100, 0.5f, 60}, {20, 100, 1.0f, 100}, {20, 100, 0.0f, 20},
        {100, 0, 0.25f, 75}, {255, 0, 0.999f, 0},  {0, 255, 0.999f, 254},
    };
    Canvas c(2, 2);
    for (const Case& k : cases) {
        putpixel(c.bmp(), 1, 1, k.old);
        blended_putpixel(c.bmp(), 1, 1, k.colour, k.coverage);
        EXPECT_EQ(c.at(1, 1), k.expected) << k.old << " " << k.colour << " " << k.coverage;
    }
}

TEST(BlendedPutpixel, IgnoresDrawingModeAndClipsToTheBitmap) {
    Canvas c(4, 3, 7);
    drawing_mode(DRAW_MODE_XOR, nullptr, 0, 0);
    blended_putpixel(c.bmp(), 3, 2, 100, 1.0f);
    solid_mode();
    EXPECT_EQ(c.at(3, 2), 100);

    const int outside[][2] = {{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {-5, -5}, {4, 3}};
    for (const auto& p : outside) blended_putpixel(c.bmp(), p[0], p[1], 100, 1.0f);
    EXPECT_EQ(c.Changed(7), 1);
}

TEST(AaCircle, RadiusZeroSetsOnlyTheCentre) {
    Canvas c(5, 5, 40);
    aa_circle(c.bmp(), 2, 2, 0, 100);
    EXPECT_EQ(c.at(2, 2), 100);
    EXPECT_EQ(c.Changed(40), 1);
}

TEST(AaCircle, SplitsTheOutlineBetweenStraddlingPixels) {
    Canvas c(40, 40);
    const int cx = 20, cy = 20;
    aa_circle(c.bmp(), cx, cy, 10, 100);
    // On the axes the outline is exact: full colour, nothing outside.
    for (const auto& d : {std::make_pair(10, 0), std::make_pair(-10, 0), std::make_pair(0, 10),
                          std::make_pair(0, -10)}) {
        EXPECT_EQ(c.at(cx + d.first, cy + d.second), 100);
        EXPECT_EQ(c.at(cx + d.first * 11 / 10, cy + d.second * 11 / 10), 0);
    }
    // One step off the axis the circle runs at 9.95: 5% inside, 95% outside,
    // the same in all eight symmetric places.
    const int sx[] = {1, 1, -1, -1}, sy[] = {1, -1, 1, -1};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(c.at(cx + sx[k] * 1, cy + sy[k] * 9), 5);
        EXPECT_EQ(c.at(cx + sx[k] * 1, cy + sy[k] * 10), 94);
        EXPECT_EQ(c.at(cx + sx[k] * 9, cy + sy[k] * 1), 5);
        EXPECT_EQ(c.at(cx + sx[k] * 10, cy + sy[k] * 1), 94);
    }
    // Nothing lands far from the circle.
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            if (d < 8.5 || d > 11.5) {
                ASSERT_EQ(c.at(x, y), 0) << x << "," << y;
            }
        }
    }
}

TEST(AaCircle, PixelsListedTwiceAreBlendedTwice) {
    // r 3, i 2: h = sqrt(5) = 2.236, so (2, 2) is listed by two octants with
    // coverage 0.764: 0 -> 76, then 76 -> 94.
    Canvas c(10, 10);
    aa_circle(c.bmp(), 5, 5, 3, 100);
    EXPECT_EQ(c.at(7, 7), 94);
    EXPECT_EQ(c.at(3, 3), 94);
}

TEST(AaCircle, DiagonalCornersOnlyWhenHalfwayFractionIsReached) {
    // r 15: n 10, corner 11, so (±11, ±11) get the full colour; r 10 has
    // corner equal to n and draws no extra diagonal pixels at (±8, ±8).
    Canvas c15(40, 40), c10(40, 40);
    aa_circle(c15.bmp(), 20, 20, 15, 100);
    aa_circle(c10.bmp(), 20, 20, 10, 100);
    const int s[][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (const auto& d : s) {
        EXPECT_EQ(c15.at(20 + 11 * d[0], 20 + 11 * d[1]), 100);
        EXPECT_EQ(c15.at(20 + 12 * d[0], 20 + 12 * d[1]), 0);
        EXPECT_EQ(c10.at(20 + 8 * d[0], 20 + 8 * d[1]), 0);
    }
}

TEST(AaCircle, ClipsAtEveryEdge) {
    Canvas c(16, 16);
    aa_circle(c.bmp(), -100, 8, 30, 100);
    EXPECT_EQ(c.Changed(0), 0);
    aa_circle(c.bmp(), 0, 0, 10, 100);
    aa_circle(c.bmp(), 15, 15, 10, 100);
    EXPECT_EQ(c.at(10, 0), 100);
    EXPECT_EQ(c.at(0, 10), 100);
    EXPECT_EQ(c.at(5, 15), 100);
    EXPECT_EQ(c.at(15, 5), 100);
}

TEST(AaArc, NearlyFullTurnMatchesTheCircle) {
    Canvas arc(260, 260), circle(260, 260);
    aa_arc(arc.bmp(), 130, 130, 100, 0.0f, kTwoPi - 0.001f, 100);
    aa_circle(circle.bmp(), 130, 130, 100, 100);
    EXPECT_TRUE(Differences(arc, circle).empty());
}

TEST(AaArc, FirstTwoOctantsUpToTheEndAngle) {
    // 0 to 1.5: all of octant 0, and of octant 1 only x offsets >= 7.
    Canvas arc(260, 260), circle(260, 260);
    const int cx = 130, cy = 130;
    aa_arc(arc.bmp(), cx, cy, 100, 0.0f, 1.5f, 100);
    aa_circle(circle.bmp(), cx, cy, 100, 100);
    int drawn = 0;
    for (int y = 0; y < 260; ++y)
        for (int x = 0; x < 260; ++x) {
            if (arc.at(x, y) == 0) continue;
            ++drawn;
            ASSERT_GE(x - cx, 7) << x << "," << y;
            ASSERT_GE(y - cy, 0) << x << "," << y;
        }
    EXPECT_GT(drawn, 150);
    EXPECT_EQ(arc.at(cx + 100, cy), 100);
    EXPECT_EQ(arc.at(cx + 71, cy + 70), circle.at(cx + 71, cy + 70));
    EXPECT_EQ(arc.at(cx + 7, cy + 100), circle.at(cx + 7, cy + 100));
    EXPECT_NE(arc.at(cx + 7, cy + 100), 0);
    EXPECT_EQ(arc.at(cx + 100, cy - 1), 0) << "octant 7 is not in the set";
}

TEST(AaArc, WrapAroundLeavesOutOnlyTheGap) {
    // From 0.5 round to 0.4: everything but the rows strictly between
    // sin(0.4)*100 = 38.9 and sin(0.5)*100 = 47.9 on the right-hand side.
    Canvas arc(260, 260), circle(260, 260);
    const int cx = 130, cy = 130;
    aa_arc(arc.bmp(), cx, cy, 100, 0.5f, 0.4f, 100);
    aa_circle(circle.bmp(), cx, cy, 100, 100);
    const auto diff = Differences(arc, circle);
    ASSERT_FALSE(diff.empty());
    for (const auto& p : diff) {
        EXPECT_GT(p.first, cx);
        EXPECT_GE(p.second - cy, 39);
        EXPECT_LE(p.second - cy, 46);
        EXPECT_EQ(arc.at(p.first, p.second), 0);
    }
    EXPECT_EQ(diff.size(), 16u) << "two pixels in each of the 8 rows";
}

TEST(AaArc, DiagonalCornerBelongsToItsOctantWithItsSign) {
    // r 15 sets the corners (±11, ±11). Each lies on the diagonal that ends
    // octant 0, 2, 4 or 6: an arc that starts inside that octant and runs on
    // into the next one draws it (the start test decides); an arc that comes
    // from the octant before and stops short of the diagonal does not (the
    // end test decides). A corner tested with the wrong sign shows up as a stray dot
    // on one arc and a missing one on the other.
    const float q = kTwoPi / 8;
    struct Case {
        int octant, dx, dy;
    } cases[] = {{0, 1, 1}, {2, -1, 1}, {4, -1, -1}, {6, 1, -1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.octant);
        const int x = 20 + 11 * k.dx, y = 20 + 11 * k.dy;
        Canvas across(40, 40), shortOf(40, 40);
        aa_arc(across.bmp(), 20, 20, 15, k.octant * q + 0.05f, (k.octant + 1) * q + 0.3f, 100);
        aa_arc(shortOf.bmp(), 20, 20, 15, k.octant * q - 0.3f, (k.octant + 1) * q - 0.1f, 100);
        EXPECT_EQ(across.at(x, y), 100);
        EXPECT_EQ(shortOf.at(x, y), 0);
        EXPECT_GT(shortOf.Changed(0), 0);
    }
}

TEST(AaArc, EqualEndsDrawAtMostTheEndPixels) {
    Canvas arc(260, 260);
    aa_arc(arc.bmp(), 130, 130, 100, 0.3f, 0.3f, 100);
    const int n = arc.Changed(0);
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 2);
    EXPECT_NE(arc.at(130 + 95, 130 + 29), 0);
}

TEST(AaArc, AnglesOutsideOneTurnAreFolded) {
    struct Case {
        float from, to, sameFrom, sameTo;
    } cases[] = {
        {0.5f + kTwoPi, 2.0f + kTwoPi, 0.5f, 2.0f},
        {-1.0f, 1.0f, kTwoPi - 1.0f, 1.0f},
        {3.0f - 2 * kTwoPi, 4.0f + 3 * kTwoPi, 3.0f, 4.0f},
        {-1e-9f, 1.0f, 0.0f, 1.0f},  // folds onto 2pi itself, which is 0
        {kTwoPi, 1.0f, 0.0f, 1.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.from);
        Canvas a(140, 140), b(140, 140);
        aa_arc(a.bmp(), 70, 70, 50, k.from, k.to, 100);
        aa_arc(b.bmp(), 70, 70, 50, k.sameFrom, k.sameTo, 100);
        EXPECT_GT(b.Changed(0), 0);
        EXPECT_TRUE(Differences(a, b).empty());
    }
}

TEST(AaArc, HugeOrMissingAnglesAreHarmless) {
    Canvas a(140, 140);
    aa_arc(a.bmp(), 70, 70, 50, NAN, 1.0f, 100);
    aa_arc(a.bmp(), 70, 70, 50, 0.0f, INFINITY, 100);
    EXPECT_EQ(a.Changed(0), 0);
    aa_arc(a.bmp(), 70, 70, 50, 1e30f, -1e30f, 100);
    aa_arc(a.bmp(), 70, 70, 50, 3.0e9f, 1.0f, 100);
    EXPECT_GT(a.Changed(0), 0);
}

// Lines: a table of segments and the pixels they must leave as they are.
TEST(AaLine, RunsUpToButNotIncludingTheFarEnd) {
    struct Case {
        int x1, y1, x2, y2;
        std::vector<std::pair<int, int>> full;   // set to the colour
        std::vector<std::pair<int, int>> clear;  // left at the background
    };
    const Case cases[] = {
        {0, 0, 10, 0, {{0, 0}, {9, 0}}, {{10, 0}, {0, 1}, {9, 1}}},
        {10, 0, 0, 0, {{0, 0}, {9, 0}}, {{10, 0}}},
        {3, 0, 3, 10, {{3, 0}, {3, 9}}, {{3, 10}, {4, 0}, {4, 9}}},
        {5, 5, -20, 5, {{0, 5}, {4, 5}}, {{5, 5}}},
        {-4, 0, 6, 5, {{0, 2}}, {{0, 0}, {0, 1}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.x1 << "," << k.y1 << " " << k.x2 << "," << k.y2);
        Canvas c(16, 12, 20);
        aa_line(c.bmp(), k.x1, k.y1, k.x2, k.y2, 100);
        for (const auto& p : k.full) EXPECT_EQ(c.at(p.first, p.second), 100);
        for (const auto& p : k.clear) EXPECT_EQ(c.at(p.first, p.second), 20);
    }
}

TEST(AaLine, ShallowLineSplitsEachColumn) {
    Canvas c(8, 4);
    aa_line(c.bmp(), 0, 0, 4, 1, 100);
    const int top[] = {100, 75, 50, 25}, bottom[] = {0, 25, 50, 75};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(c.at(x, 0), top[x]) << x;
        EXPECT_EQ(c.at(x, 1), bottom[x]) << x;
    }
    EXPECT_EQ(c.Changed(0), 7);
}

TEST(AaLine, DrawsNothingWhereAColumnWouldLeaveTheBitmap) {
    struct Case {
        int x1, y1, x2, y2;
        int changed;
    } cases[] = {
        {0, 11, 15, 11, 0},        // last row: every second pixel is outside
        {15, 0, 15, 11, 0},        // last column
        {4, 4, 4, 4, 0},           // zero length
        {16, 0, 40, 3, 0},         // wholly right of the bitmap
        {-30, 0, -1, 3, 0},        // wholly left of it
        {3, -20, 5, -1, 0},        // wholly above
        {0, 8, 10, 13, 9},         // stops at the bottom: columns 0..5
        {12, 2, 30, 2, 4},         // clipped on the right: 12..15, no row 3 change
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.x1 << "," << k.y1 << " " << k.x2 << "," << k.y2);
        Canvas c(16, 12);
        aa_line(c.bmp(), k.x1, k.y1, k.x2, k.y2, 100);
        EXPECT_EQ(c.Changed(0), k.changed);
    }
}

TEST(AaLine, ClimbingOffTheTopStopsCleanly) {
    // y runs 3, 2.5, ..., 0, -0.5: the column at -0.5 has its upper pixel
    // outside, so it is not drawn and no pixel gets an out-of-range blend.
    Canvas c(16, 8);
    aa_line(c.bmp(), 0, 3, 10, -2, 100);
    for (int x = 0; x <= 6; ++x) EXPECT_NE(c.at(x, 0) + c.at(x, 1) + c.at(x, 2) + c.at(x, 3), 0) << x;
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(c.at(7, y), 0) << y;
        for (int x = 0; x < 16; ++x) ASSERT_LE(c.at(x, y), 100);
    }
}

}  // namespace
