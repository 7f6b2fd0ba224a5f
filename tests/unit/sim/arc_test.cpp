#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "shared/world.h"
#include "sim/arc.h"
#include "sim/arc_walk.h"
#include "test_layer.h"

namespace {

struct Visit {
    int dx, dy, index;
    bool edge;
};

struct Recorder {
    int cx, cy;
    std::vector<Visit> visits;
};

void Record(BITMAP*, int x, int y, int index, void* data, bool edge) {
    Recorder* rec = static_cast<Recorder*>(data);
    rec->visits.push_back({x - rec->cx, y - rec->cy, index, edge});
}

// Walks on a bitmap large enough that nothing is clipped.
std::vector<Visit> Walk(int r, float from, float to) {
    const int size = 2 * r + 8;
    TestLayer bmp(size, size, 0);
    Recorder rec{size / 2, size / 2, {}};
    cont_arc(bmp.bmp, rec.cx, rec.cy, r, from, to, &rec, Record);
    return rec.visits;
}

float Direction(int dx, int dy) {
    float a = atan2f(static_cast<float>(dy), static_cast<float>(dx));
    return a < 0.0f ? static_cast<float>(a + TWO_PI) : a;
}

int Octant(int dx, int dy) { return static_cast<int>(Direction(dx, dy) / M_PI * 4); }

bool InRing(int dx, int dy, int r) {
    const int d2 = dx * dx + dy * dy;
    return d2 > (r - 1) * (r - 1) && d2 <= r * r;
}

// Outermost pixel of its column: one more step along the major axis leaves
// the circle. Pixels on a diagonal are outermost by definition.
bool IsOutermost(int dx, int dy, int r) {
    const int ax = std::abs(dx), ay = std::abs(dy);
    if (ax == ay) return true;
    return ay > ax ? (ay + 1) * (ay + 1) + ax * ax > r * r : (ax + 1) * (ax + 1) + ay * ay > r * r;
}

const float kJustBelowTwoPi = std::nextafter(static_cast<float>(TWO_PI), 0.0f);

// Directions within this of an arc's end may or may not be kept (the end
// tests work on truncated coordinates: about one pixel of slack).
double Slack(int r) { return 1.5 / r; }

bool OnArc(double a, float from, float to) { return from <= to ? a >= from && a <= to : a >= from || a <= to; }

double AngularDistance(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), TWO_PI);
    return std::min(d, TWO_PI - d);
}

bool WithinArc(float a, float from, float to, double slack) {
    return OnArc(a, from, to) || AngularDistance(a, from) <= slack || AngularDistance(a, to) <= slack;
}

bool StrictlyWithinArc(float a, float from, float to, double slack) {
    return OnArc(a, from, to) && AngularDistance(a, from) > slack && AngularDistance(a, to) > slack;
}

// Checks that a walk hands over every ring pixel well inside the arc, none
// well outside it, and no pixel twice.
void ExpectArc(int r, float from, float to) {
    std::map<std::pair<int, int>, int> seen;
    for (const Visit& v : Walk(r, from, to)) {
        ASSERT_TRUE(InRing(v.dx, v.dy, r)) << v.dx << "," << v.dy;
        ASSERT_EQ(++seen[std::make_pair(v.dx, v.dy)], 1) << v.dx << "," << v.dy;
        EXPECT_TRUE(WithinArc(Direction(v.dx, v.dy), from, to, Slack(r)))
            << "r " << r << " pixel " << v.dx << "," << v.dy << " direction " << Direction(v.dx, v.dy);
    }
    for (int dy = -r; dy <= r; dy++) {
        for (int dx = -r; dx <= r; dx++) {
            if (!InRing(dx, dy, r) || !StrictlyWithinArc(Direction(dx, dy), from, to, Slack(r))) continue;
            EXPECT_EQ(seen.count({dx, dy}), 1u) << "r " << r << " missing " << dx << "," << dy;
        }
    }
}

}  // namespace

TEST(ArcNumbering, CircleCounts) {
    const int cases[][3] = {{5, 4, 33}, {10, 7, 57}, {50, 35, 281}, {100, 71, 569}};
    for (const auto& c : cases) EXPECT_EQ(get_circle_circumference(c[0]), 8 * c[1] + 1) << c[0];
    for (const auto& c : cases) EXPECT_EQ(get_circle_circumference(c[0]), c[2]) << c[0];
}

TEST(ArcNumbering, OffsetWithinAnArc) {
    const int cases[][5] = {
        // i, start, end, total, offset
        {5, 10, 20, 57, -1}, {15, 10, 20, 57, 5}, {10, 10, 20, 57, 0}, {20, 10, 20, 57, 10}, {21, 10, 20, 57, -1},
        {55, 52, 4, 57, 3},  {2, 52, 4, 57, 7},   {30, 52, 4, 57, -1}, {52, 52, 4, 57, 0},   {4, 52, 4, 57, 9},
        {57, 52, 4, 57, 5},
    };
    for (const auto& c : cases) EXPECT_EQ(get_correct_index(c[0], c[1], c[2], c[3]), c[4]) << c[0] << " " << c[1];
}

TEST(ArcNumbering, EndsOfAnArcAndTheAxes) {
    const int Q = 71;  // radius 100
    struct Case {
        float a;
        int number;
    };
    const Case cases[] = {
        {0.0f, 0},
        {1.5707f, 2 * Q - 1},                               // just short of straight down
        {static_cast<float>(M_PI / 2), 2 * Q},              // the float rounds into octant 2
        {static_cast<float>(M_PI), 4 * Q},                  // likewise into octant 4
        {static_cast<float>(3 * M_PI / 2), 6 * Q},          // up
        {0.1f, 9},                                          // trunc(sin(0.1) * 100)
        {static_cast<float>(TWO_PI - 0.1), 8 * Q - 9 - 1},  // mirrored below the axis
    };
    for (const Case& c : cases) {
        int end = -1, start = -1;
        get_arc_indicies(100, c.a, c.a, &end, &start);
        EXPECT_EQ(end, c.number) << c.a;
        EXPECT_EQ(start, c.number) << c.a;
    }
    int end = -1, start = -1;
    get_arc_indicies(100, 0.1f, static_cast<float>(TWO_PI - 0.1), &end, &start);
    EXPECT_EQ(end, 8 * Q - 10);  // the end comes first
    EXPECT_EQ(start, 9);
}

TEST(RingWalk, FullRingIsExactlyTheBandEachPixelOnce) {
    for (int r = 1; r <= 120; r++) {
        const std::vector<Visit> visits = Walk(r, 0.0f, kJustBelowTwoPi);
        std::map<std::pair<int, int>, int> seen;
        for (const Visit& v : visits) {
            ASSERT_TRUE(InRing(v.dx, v.dy, r)) << "r " << r << ": " << v.dx << "," << v.dy;
            ASSERT_EQ(++seen[std::make_pair(v.dx, v.dy)], 1) << "r " << r << ": " << v.dx << "," << v.dy;
            ASSERT_EQ(v.edge, IsOutermost(v.dx, v.dy, r)) << "r " << r << ": " << v.dx << "," << v.dy;
        }
        int ring = 0;
        for (int dy = -r; dy <= r; dy++)
            for (int dx = -r; dx <= r; dx++) ring += InRing(dx, dy, r);
        ASSERT_EQ(static_cast<int>(visits.size()), ring) << "r " << r;
    }
    const std::vector<Visit> ten = Walk(10, 0.0f, kJustBelowTwoPi);
    EXPECT_EQ(ten.size(), 64u);
    int edges = 0;
    for (const Visit& v : ten) edges += v.edge;
    EXPECT_EQ(edges, 56);
}

TEST(RingWalk, NumbersFollowTheCircleNumbering) {
    for (int r : {10, 57, 100, 333}) {
        const int N = get_circle_circumference(r);
        const int Q = (N - 1) / 8;
        std::set<int> numbers;
        for (const Visit& v : Walk(r, 0.0f, kJustBelowTwoPi)) {
            ASSERT_GE(v.index, 0);
            ASSERT_LT(v.index, N);
            const int o = v.index / Q;
            // Every pixel is numbered in the octant of its direction, up to
            // the pixels right on an octant border.
            const int od = Octant(v.dx, v.dy);
            EXPECT_TRUE(o == od || (o + 1) % 8 == od || (od + 1) % 8 == o) << r << ": " << v.dx << "," << v.dy;
            int end = 0, start = 0;
            const float a = Direction(v.dx, v.dy);
            get_arc_indicies(r, a, a, &end, &start);
            // Numbers run modulo 8Q: 8Q itself names the same place as 0.
            const int diff = std::abs(v.index - end) % (8 * Q);
            EXPECT_LE(std::min(diff, 8 * Q - diff), 1) << r << ": " << v.dx << "," << v.dy << " " << v.index << " " << end;
            numbers.insert(v.index);
        }
        for (int unused : {0, 2 * Q, 4 * Q, 8 * Q}) EXPECT_EQ(numbers.count(unused), 0u) << r << ": " << unused;
    }
}

TEST(RingWalk, ArcsKeepTheirDirections) {
    const float arcs[][2] = {
        {0.1f, 0.2f},   // within octant 0
        {6.2f, 0.1f},   // across 0
        {0.3f, 0.2f},   // same octant, to before from: all but a gap
        {1.0f, 4.0f},   // several octants
        {4.0f, 5.5f},   // opening upward
        {3.0f, 3.0f},   // a single direction
    };
    for (int r : {6, 40, 100}) {
        for (const auto& a : arcs) {
            SCOPED_TRACE(testing::Message() << "r " << r << " from " << a[0] << " to " << a[1]);
            ExpectArc(r, a[0], a[1]);
        }
    }
}

TEST(RingWalk, ArcOctantsAcrossZeroAndTheWrap) {
    std::map<int, int> octants;
    for (const Visit& v : Walk(100, 0.1f, 0.2f)) octants[Octant(v.dx, v.dy)]++;
    EXPECT_EQ(octants.size(), 1u);
    EXPECT_EQ(octants.count(0), 1u);

    octants.clear();
    for (const Visit& v : Walk(100, 6.2f, 0.1f)) octants[Octant(v.dx, v.dy)]++;
    EXPECT_EQ(octants.size(), 2u);
    EXPECT_GT(octants[0], 0);
    EXPECT_GT(octants[7], 0);

    octants.clear();
    for (const Visit& v : Walk(100, 0.3f, 0.2f)) octants[Octant(v.dx, v.dy)]++;
    EXPECT_EQ(octants.size(), 8u);
}

TEST(RingWalk, PixelsOutsideTheBitmapAreLeftOutWithTheirNumbersKept) {
    const int r = 50;
    const std::vector<Visit> all = Walk(r, 5.0f, 2.0f);
    TestLayer small(64, 48, 0);
    Recorder rec{10, 40, {}};
    cont_arc(small.bmp, rec.cx, rec.cy, r, 5.0f, 2.0f, &rec, Record);
    std::vector<Visit> expected;
    for (const Visit& v : all) {
        const int x = rec.cx + v.dx, y = rec.cy + v.dy;
        if (x >= 0 && y >= 0 && x < 64 && y < 48) expected.push_back(v);
    }
    ASSERT_EQ(rec.visits.size(), expected.size());
    ASSERT_FALSE(expected.empty());
    for (size_t k = 0; k < expected.size(); k++) {
        EXPECT_EQ(rec.visits[k].dx, expected[k].dx);
        EXPECT_EQ(rec.visits[k].dy, expected[k].dy);
        EXPECT_EQ(rec.visits[k].index, expected[k].index);
        EXPECT_EQ(rec.visits[k].edge, expected[k].edge);
    }

    // A centre far away hands over nothing.
    Recorder far{5000, -7000, {}};
    cont_arc(small.bmp, far.cx, far.cy, 100, 0.0f, kJustBelowTwoPi, &far, Record);
    EXPECT_TRUE(far.visits.empty());
}

TEST(RingWalk, DirectionsOutsideOneTurnAreFolded) {
    auto same = [](const std::vector<Visit>& a, const std::vector<Visit>& b) {
        if (a.size() != b.size()) return false;
        for (size_t k = 0; k < a.size(); k++)
            if (a[k].dx != b[k].dx || a[k].dy != b[k].dy || a[k].index != b[k].index) return false;
        return true;
    };
    EXPECT_TRUE(same(Walk(60, static_cast<float>(TWO_PI + 0.1), static_cast<float>(TWO_PI + 0.2)), Walk(60, 0.1f, 0.2f)));
    EXPECT_TRUE(same(Walk(60, 1.0f, static_cast<float>(TWO_PI)), Walk(60, 1.0f, 0.0f)));
    EXPECT_TRUE(same(Walk(60, -0.5f, 0.5f), Walk(60, static_cast<float>(TWO_PI - 0.5), 0.5f)));
    // Not a number: the walk still ends.
    EXPECT_LE(Walk(60, NAN, 1.0f).size(), Walk(60, 0.0f, kJustBelowTwoPi).size());
    int end = -1, start = -1;
    get_arc_indicies(60, static_cast<float>(TWO_PI), INFINITY, &end, &start);
    EXPECT_EQ(end, 0);
    EXPECT_GE(start, 0);
    EXPECT_LT(start, get_circle_circumference(60));
}

TEST(RingWalk, AxisDiagonalAndOctantFiveNumbers) {
    const int r = 10, Q = 7;
    std::map<std::pair<int, int>, int> number;
    for (const Visit& v : Walk(r, 0.0f, kJustBelowTwoPi)) number[std::make_pair(v.dx, v.dy)] = v.index;
    const int cases[][3] = {
        {0, 10, 2 * Q - 1}, {-10, 0, 4 * Q - 1}, {0, -10, 6 * Q}, {10, 0, 8 * Q - 1},  // axes
        {7, 7, Q},          {-7, 7, 3 * Q},      {-7, -7, 5 * Q}, {7, -7, 7 * Q},      // diagonals
        {-1, -9, 6 * Q - 1}, {-6, -8, 6 * Q - 6},                                       // octant 5
        {1, -9, 6 * Q + 1},  {-9, -1, 4 * Q + 1},  {-9, 1, 4 * Q - 2}, {9, 1, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(number.at(std::make_pair(c[0], c[1])), c[2]) << c[0] << "," << c[1];
}

// The walk looks only at the columns in which some octant can pass; over
// random rings and arcs (narrow, wide, across zero, wrapping, both ends in
// one octant, partly outside the bitmap) it visits the same pixels with the
// same numbers in the same order as the walk over every column.
TEST(RingWalk, ColumnRangesVisitWhatEveryColumnWalkVisits) {
    TestLayer layer(300, 300, 0);
    std::srand(17);
    auto angle = [] { return static_cast<float>(std::rand() % 62832) / 10000.0f; };
    using Visit = std::vector<std::vector<int>>;
    for (int round = 0; round < 3000; ++round) {
        const int r = 1 + std::rand() % (round % 3 == 0 ? 20 : 400);
        const int cx = std::rand() % 300, cy = std::rand() % 300;
        float from = angle(), to = angle();
        if (round % 7 == 0) to = from + 0.01f * (std::rand() % 5);  // narrow, or a wrap of almost all
        if (round % 11 == 0) to = from;
        Visit ranged, every;
        arc_walk::WalkArc(layer.bmp, cx, cy, r, from, to,
                          [&](int x, int y, int i, bool e) { ranged.push_back({x, y, i, e}); });
        arc_walk::WalkArc<true>(layer.bmp, cx, cy, r, from, to,
                                [&](int x, int y, int i, bool e) { every.push_back({x, y, i, e}); });
        ASSERT_EQ(ranged, every) << "r " << r << " from " << from << " to " << to;
    }
}

// The walk's column bands come from integer square roots for rings up to
// kExactRing: that is only the same as the float roots it was written with
// if the truncated single-precision root of every integer a float holds
// exactly is its integer root. All of them, as the claim is about each.
TEST(RingWalk, TruncatedFloatRootOfEveryExactSquareDifferenceIsTheIntegerRoot) {
    const long long limit = static_cast<long long>(arc_walk::kExactRing) * arc_walk::kExactRing;
    long long root = 0;
    for (long long n = 0; n <= limit; n++) {
        if ((root + 1) * (root + 1) <= n) root++;
        const float f = static_cast<float>(n);
        ASSERT_EQ(static_cast<double>(f), static_cast<double>(n)) << n;
        ASSERT_EQ(static_cast<long long>(sqrtf(f)), root) << n;
    }
    EXPECT_EQ(arc_walk::FloorSqrt(limit), arc_walk::kExactRing);
    EXPECT_EQ(arc_walk::FloorSqrt(limit - 1), arc_walk::kExactRing - 1);
}

// Column by column, upward and after jumps, the band of an exact ring is the
// band of the square roots; a ring past kExactRing takes the roots.
TEST(RingWalk, ColumnBandsMatchTheSquareRootsOverUpwardColumnsAndJumps) {
    for (int r : {1, 2, 3, 7, 64, 333, 1000, 2047, 4095, 4096, 4097, 6000}) {
        arc_walk::ColumnBand band(r);
        const float r2 = arc_walk::Square(r), rIn2 = arc_walk::Square(r - 1);
        for (int i = 0; i < r; i += (i % 97 == 96) ? 3 : 1) {  // a jump now and then
            band.At(i);
            const float i2 = arc_walk::Square(i);
            const float innerSq = rIn2 - i2;
            ASSERT_EQ(band.outer, static_cast<int>(sqrtf(r2 - i2))) << r << " " << i;
            ASSERT_EQ(band.inner, innerSq >= 0.0f ? static_cast<int>(sqrtf(innerSq)) : -1) << r << " " << i;
        }
    }
}

// Most pixels of a large ring lie outside the world: rings around, beside,
// across and far from a small bitmap, with radii past kExactRing too, visit
// what the walk over every column visits, in the same order.
TEST(RingWalk, RingsMostlyOutsideTheBitmapVisitWhatEveryColumnWalkVisits) {
    TestLayer layer(120, 90, 0);
    std::srand(29);
    auto angle = [] { return static_cast<float>(std::rand() % 62832) / 10000.0f; };
    using Visits = std::vector<std::vector<int>>;
    int touched = 0;
    for (int round = 0; round < 600; ++round) {
        const int span = round % 2 == 0 ? 300 : 9000;
        int r = 1 + std::rand() % span;
        const int cx = std::rand() % (2 * span + 120) - span, cy = std::rand() % (2 * span + 90) - span;
        if (round % 4 == 1) {
            // A large ring through a point of the bitmap.
            const int px = std::rand() % 120, py = std::rand() % 90;
            r = std::max(1, static_cast<int>(std::hypot(cx - px, cy - py)) + std::rand() % 5 - 2);
        }
        float from = angle(), to = angle();
        if (round % 5 == 0) to = from + 0.01f * (std::rand() % 5);
        Visits ranged, every;
        arc_walk::WalkArc(layer.bmp, cx, cy, r, from, to,
                          [&](int x, int y, int i, bool e) { ranged.push_back({x, y, i, e}); });
        arc_walk::WalkArc<true>(layer.bmp, cx, cy, r, from, to,
                                [&](int x, int y, int i, bool e) { every.push_back({x, y, i, e}); });
        ASSERT_EQ(ranged, every) << "r " << r << " at " << cx << "," << cy << " from " << from << " to " << to;
        touched += !every.empty();
    }
    // The cases are not all misses.
    EXPECT_GT(touched, 60);
}
