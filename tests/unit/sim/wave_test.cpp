/*
 * Tests the wave simulation: angle helpers, launch power, how MoveWave grows the radius and decays
 * and resamples the strength samples, erosion of space or subspace, hits on planets, bounty
 * circles, collision and drawing. The WaveWorld fixture puts planet 0 at the centre of two 256x256
 * layers of 99 and resets g_nGameType and g_fDamageMultiplier around each test. cont_arc with a
 * recording callback lists the front's edge and inner pixels with their circle numbers, and
 * SampleIndex maps a circle number to its sample, so one pixel or one sample can be checked.
 * SampleDecayingTo picks a launch sample whose next decay lands on a round target, so losses can
 * be compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "gfx/page.h"
#include "sim/arc.h"
#include "sim/wave.h"
#include "test_layer.h"

namespace {

// Arcs from 0 to this angle end straight down, since the layers' y grows downward.
const float kQuarter = static_cast<float>(M_PI / 2);

// The world of a wave test: two layers, planet 0 firing from the centre.
struct WaveWorld : ::testing::Test {
    // 99 counts as open subspace: the erosion cases show that values of 96 and above cost a wave
    // nothing.
    TestLayer space{256, 256, 99};
    TestLayer subspace{256, 256, 99};
    PlanetVector planets;
    NPCList npcs;

    void SetUp() override {
        // Planets 1 and 2 sit at the origin, off every front, until a test moves them onto one.
        planets.resize(3);
        planets[0].nX = 128;
        planets[0].nY = 128;
        planets[1].nX = planets[2].nX = 0;
        planets[1].nY = planets[2].nY = 0;
        g_nGameType = 0;
        g_fDamageMultiplier = 1.0f;
    }
    // Tests change both globals, so they are put back here as well as in SetUp.
    void TearDown() override {
        g_nGameType = 0;
        g_fDamageMultiplier = 1.0f;
    }

    // A wave centred on planet 0 and owned by it, with `samples` copies of one strength.
    static SWave MakeWave(float from, float to, float sample, int radius = 5, int samples = 10) {
        SWave w;
        w.nX = 128;
        w.nY = 128;
        w.fAngleFrom = from;
        w.fAngleTo = to;
        w.nRadius = radius;
        w.vfStrength.assign(samples, sample);
        w.nOwner = 0;
        return w;
    }
    // Every move works on the fixture's planets, NPC list and both layers, so its effects show up
    // there.
    void Move(SWave& w) { MoveWave(&planets, &npcs, &w, space.bmp, subspace.bmp); }
};

struct PixelRecorder {
    std::set<std::pair<int, int>> edge, inner;
    std::map<std::pair<int, int>, int> number;
};

// Sorts each visited pixel into edge or inner by the flag and records its circle number; a pixel
// visited twice keeps its last number.
void RecordPixel(BITMAP*, int x, int y, int index, void* data, bool edge) {
    PixelRecorder* rec = static_cast<PixelRecorder*>(data);
    (edge ? rec->edge : rec->inner).insert({x, y});
    rec->number[{x, y}] = index;
}

// RecordPixel writes nothing to the layer, so listing the front leaves the layer as it was.
PixelRecorder FrontPixels(BITMAP* layer, const SWave& w) {
    PixelRecorder rec;
    cont_arc(layer, w.nX, w.nY, w.nRadius, w.fAngleFrom, w.fAngleTo, &rec, RecordPixel);
    return rec;
}

// The sample of the front that belongs to the circle number `number`.
int SampleIndex(const SWave& w, int number) {
    // get_arc_indicies fills the circle numbers at the arc's ends, and get_correct_index turns
    // `number` into its offset from the arc's start, which the first-move test shows is the sample
    // index.
    int to = 0, from = 0;
    get_arc_indicies(w.nRadius, w.fAngleFrom, w.fAngleTo, &to, &from);
    return get_correct_index(number, from, to, get_circle_circumference(w.nRadius));
}

// A sample that the decay factor of a move to `radius` turns into exactly `target`.
float SampleDecayingTo(float target, int radius) {
    // A move to `radius` scales each sample by ((radius - 1) / radius)^2: 6366 at radius 5 becomes
    // 6366 * (5/6)^2 = 4420.83 at 6. The nextafter steps undo float rounding, ending on target or
    // the first float whose product lies above it.
    const float q = static_cast<float>(radius - 1) / static_cast<float>(radius);
    const float f = q * q;
    float v = target / f;
    while (v * f > target) v = std::nextafter(v, 0.0f);
    while (v * f < target) v = std::nextafter(v, 1e9f);
    return v;
}

}  // namespace

TEST(WaveMath, SpanAngleOnArcAndSmoothStep) {
    EXPECT_FLOAT_EQ(GetSpan(1.0f, 2.5f), 1.5f);
    // The span wraps through zero: from 6.0 to 0.5 it is 2pi - 6.0 + 0.5, about 0.783.
    EXPECT_FLOAT_EQ(GetSpan(6.0f, 0.5f), static_cast<float>(TWO_PI - 6.0 + 0.5));
    EXPECT_EQ(GetSpan(2.0f, 2.0f), 0.0f);

    struct Case {
        float a, from, to, expected;
    };
    // GetCorrectAngle gives the offset from the arc's start, or -1 off the arc; on the wrapped arc
    // 6.0 to 0.5, angle 0.3 lies 0.3 + 2pi - 6.0, about 0.583, along.
    const Case cases[] = {
        {1.5f, 1.0f, 2.0f, 0.5f},  {0.5f, 1.0f, 2.0f, -1.0f}, {2.5f, 1.0f, 2.0f, -1.0f},
        {6.2f, 6.0f, 0.5f, 0.2f},  {0.3f, 6.0f, 0.5f, static_cast<float>(0.3 + TWO_PI - 6.0)},
        {3.0f, 6.0f, 0.5f, -1.0f}, {1.0f, 1.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(GetCorrectAngle(c.a, c.from, c.to), c.expected, 1e-6) << c.a;

    // The step is not linear: 0.15625 at a quarter and 0.5 at a half both fit 3t^2 - 2t^3.
    EXPECT_EQ(Interpolate(10.0f, 30.0f, 0.0f), 10.0f);
    EXPECT_EQ(Interpolate(10.0f, 30.0f, 1.0f), 30.0f);
    EXPECT_EQ(Interpolate(10.0f, 30.0f, 0.5f), 20.0f);
    EXPECT_NEAR(Interpolate(10.0f, 30.0f, 0.25f), 10.0f + 20.0f * 0.15625f, 1e-5);
}

TEST(WaveMath, LaunchPower) {
    // Both values fit 10 * power / span truncated: 20000 / (pi/2) * 10 is 127323.9. A zero or NaN
    // span gives 0, and a tiny span stops at the top of int.
    EXPECT_EQ(GetWaveLaunchPower(20000.0f, kQuarter), 127323);
    EXPECT_EQ(GetWaveLaunchPower(10000.0f, kQuarter) / 10, 6366);
    EXPECT_EQ(GetWaveLaunchPower(10000.0f, 0.0f), 0);
    EXPECT_EQ(GetWaveLaunchPower(10000.0f, NAN), 0);
    EXPECT_EQ(GetWaveLaunchPower(1.0e9f, 1.0e-6f), 2147483647);
}

TEST_F(WaveWorld, FirstMoveDecaysTheLaunchSamples) {
    // 6366 is the launch power of 10000 over a quarter turn divided by ten, as checked above.
    SWave w = MakeWave(0.0f, kQuarter, 6366.0f);
    Move(w);
    EXPECT_EQ(w.nRadius, 6);
    int to = 0, from = 0;
    get_arc_indicies(6, w.fAngleFrom, w.fAngleTo, &to, &from);
    // The move resamples the front to one sample per circle step of the arc at the new radius, so
    // the count is the end's offset plus one.
    ASSERT_EQ(static_cast<int>(w.vfStrength.size()), get_correct_index(to, from, to, get_circle_circumference(6)) + 1);
    // Open subspace (99) costs nothing: every sample is 6366 * (5/6)^2.
    for (float s : w.vfStrength) EXPECT_NEAR(s, 4420.83f, 0.01f);
    // Tests treat a power of 9 or less as a finished wave.
    EXPECT_GT(w.nPower, 9);

    // From then on a sample falls as the inverse square of the radius.
    while (w.nRadius < 50) Move(w);
    // The factors telescope: (5/6)^2 (6/7)^2 ... (49/50)^2 is (5/50)^2, so every sample ends at
    // 6366 * 25 / 2500 = 63.66.
    for (float s : w.vfStrength) EXPECT_NEAR(s, 6366.0f * 25 / 2500, 0.01f);
}

TEST_F(WaveWorld, ResamplingRunsFromTheStartOfTheArc) {
    // Two samples at radius 40, 0 then 1000: resampled at 41, the front must start at 0, end at
    // the decayed 1000 and never fall in between.
    SWave w = MakeWave(0.0f, kQuarter, 0.0f, 40, 2);
    w.vfStrength[1] = 1000.0f;
    Move(w);
    const float f = (40.0f / 41.0f) * (40.0f / 41.0f);
    ASSERT_GT(w.vfStrength.size(), 10u);
    EXPECT_EQ(w.vfStrength.front(), 0.0f);
    EXPECT_NEAR(w.vfStrength.back(), 1000.0f * f, 0.01f);
    for (size_t k = 1; k < w.vfStrength.size(); k++) EXPECT_GE(w.vfStrength[k], w.vfStrength[k - 1]);
}

TEST_F(WaveWorld, ClosedSubspaceWearsTheFrontDown) {
    struct Case {
        int value;
        float loss;
    };
    // The start sample decays to exactly 1000, so each per-pixel loss can be compared with
    // EXPECT_EQ.
    for (const Case& c : {Case{0, 20.0f}, Case{50, 10.0f}, Case{95, 1.0f}, Case{96, 0.0f}, Case{99, 0.0f}}) {
        clear_to_color(subspace.bmp, c.value);
        SWave w = MakeWave(0.0f, kQuarter, SampleDecayingTo(1000.0f, 41), 40);
        Move(w);
        // Straight down is an outer pixel with a sample of its own.
        const int k = SampleIndex(w, 2 * ((get_circle_circumference(41) - 1) / 8) - 1);
        EXPECT_EQ(w.vfStrength[k], 1000.0f - c.loss) << c.value;
        for (float s : w.vfStrength) EXPECT_GE(s, 1000.0f - 2 * c.loss) << c.value;

        // Inside the band the strength is the one its outer pixel left: an
        // inner pixel erodes like an outer pixel of the same number.
        const PixelRecorder front = FrontPixels(space.bmp, w);
        ASSERT_FALSE(front.inner.empty());
        for (const auto& in : front.inner) {
            bool matched = false;
            for (const auto& out : front.edge)
                matched = matched || (front.number.at(out) == front.number.at(in) &&
                                      space.at(out.first, out.second) == space.at(in.first, in.second));
            EXPECT_TRUE(matched) << c.value << ": " << in.first << "," << in.second;
        }
        // Space is refilled so the next case erodes from the same start.
        clear_to_color(space.bmp, 99);
    }
}

TEST_F(WaveWorld, ClosedSubspaceEndsAWaveSooner) {
    // Moves until the power is 9 or less, stopping at radius 5000 at most, and reports the radius
    // reached.
    auto lifetime = [&](int value) {
        clear_to_color(subspace.bmp, value);
        SWave w = MakeWave(0.0f, kQuarter, 6366.0f);
        do Move(w);
        while (w.nPower > 9 && w.nRadius < 5000);
        return w.nRadius;
    };
    const int closed = lifetime(0);
    const int open = lifetime(99);
    EXPECT_LT(closed, open / 2);
    EXPECT_LT(open, 5000);
}

TEST_F(WaveWorld, SpaceWaveErodesSpaceAlongTheBandOnly) {
    // 96 is the lowest value that costs nothing, so the front stays at exactly 300.
    clear_to_color(subspace.bmp, 96);  // open: no loss
    // An arc through angle 0 with a front of 300 at radius 64.
    SWave w = MakeWave(6.0f, 0.5f, SampleDecayingTo(300.0f, 64), 63);
    Move(w);
    const PixelRecorder front = FrontPixels(space.bmp, w);
    ASSERT_GT(front.inner.size(), 0u);
    for (int y = 0; y < 256; y++) {
        for (int x = 0; x < 256; x++) {
            const bool inBand = front.edge.count({x, y}) || front.inner.count({x, y});
            // Every band pixel drops from 99 to 69, a tenth of the front's 300, and every other
            // pixel keeps 99.
            ASSERT_EQ(space.at(x, y), inBand ? 69 : 99) << x << "," << y;
        }
    }
    EXPECT_EQ(space.at(128 + 64, 128), 69);  // direction 0
    EXPECT_EQ(space.at(128, 128 + 64), 99);  // straight down: off the arc
    EXPECT_EQ(subspace.sum(), 96L * 256 * 256);
}

TEST_F(WaveWorld, SubspaceWaveErodesSubspaceAndSparesEveryone) {
    // With bSubspace set, subspace loses the same 30, space stays whole, and the planet and bounty
    // circle on the front are untouched even in the bounty game type.
    clear_to_color(subspace.bmp, 96);
    SWave w = MakeWave(0.0f, kQuarter, SampleDecayingTo(300.0f, 64), 63);
    w.bSubspace = true;
    planets[1].nX = 128;
    planets[1].nY = 128 + 64;
    g_nGameType = 1;
    SNPC circle;
    circle.nType = 1;
    circle.nTimer = 300;
    circle.nRange = 192;
    circle.fX = 128.0f + 45;
    circle.fY = 128.0f + 45;
    npcs.push_back(circle);
    Move(w);
    EXPECT_EQ(subspace.at(128 + 45, 128 + 45), 66);
    EXPECT_EQ(subspace.at(128, 128 + 64), 66);
    EXPECT_EQ(space.sum(), 99L * 256 * 256);
    EXPECT_EQ(planets[1].nShieldCharge, 1000);
    EXPECT_EQ(planets[1].nLastHitBy, -1);
    EXPECT_EQ(npcs.front().nTimer, 300);
    EXPECT_EQ(planets[0].nScore, 0);
}

TEST_F(WaveWorld, PlanetOnTheArcIsHitOnceWhenTheBandCoversIt) {
    g_fDamageMultiplier = 2.0f;
    const SWave launch = MakeWave(6.0f, 0.5f, 5000.0f);
    // An outer pixel of radius 40 (straight right) and an inner pixel of
    // the band of radius 30, both on the arc.
    SWave probe = launch;
    probe.nRadius = 30;
    const PixelRecorder band30 = FrontPixels(space.bmp, probe);
    ASSERT_FALSE(band30.inner.empty());
    // Planet 2 stands on a pixel only the band fills, so a hit there shows the band, not just the
    // outer circle, reaches planets.
    const std::pair<int, int> innerPixel = *band30.inner.begin();
    planets[1].nX = 128 + 40;
    planets[1].nY = 128;
    planets[2].nX = innerPixel.first;
    planets[2].nY = innerPixel.second;
    // A dead planet on the same ray at radius 35 must not be hit.
    SPlanet dead;
    dead.nX = 128 + 35;
    dead.nY = 128;
    dead.bDead = true;
    planets.push_back(dead);

    SWave w = launch;
    std::vector<int> hitAt1, hitAt2;
    int charge1 = 1000, charge2 = 1000;
    float expectedLoss1 = 0;
    while (w.nRadius < 60) {
        Move(w);
        if (planets[1].nShieldCharge != charge1) {
            hitAt1.push_back(w.nRadius);
            const int Q = (get_circle_circumference(w.nRadius) - 1) / 8;
            // Planet 1 lies straight right, at number 8Q - 1, the last of the circle; it loses the
            // multiplier times that sample over five, truncated off the charge, e.g. 2 * 100 / 5 =
            // 40.
            expectedLoss1 = 2.0f * w.vfStrength[SampleIndex(w, 8 * Q - 1)] / 5;
            EXPECT_EQ(planets[1].nShieldCharge, static_cast<int>(charge1 - expectedLoss1));
            charge1 = planets[1].nShieldCharge;
        }
        if (planets[2].nShieldCharge != charge2) {
            hitAt2.push_back(w.nRadius);
            charge2 = planets[2].nShieldCharge;
        }
    }
    // Each planet is hit at one radius only, the one its pixel lies on.
    EXPECT_EQ(hitAt1, std::vector<int>{40});
    EXPECT_EQ(hitAt2, std::vector<int>{30});
    EXPECT_GT(expectedLoss1, 1.0f);
    EXPECT_EQ(planets[1].nLastHitBy, 0);
    EXPECT_EQ(planets[2].nLastHitBy, 0);
    EXPECT_EQ(planets[3].nShieldCharge, 1000);  // the dead are not hit
    EXPECT_EQ(planets[0].nShieldCharge, 1000);  // nor the firing planet at the centre
}

TEST_F(WaveWorld, BountyCircleIsCollectedOnceByTheFirstWave) {
    g_nGameType = 1;
    SNPC circle;
    circle.nType = 1;
    circle.nTimer = 249;
    circle.nRange = 192;  // radius 12
    circle.fX = 128.5f;
    circle.fY = 128.0f - 60;  // straight above
    npcs.push_back(circle);

    SWave a = MakeWave(4.0f, 5.5f, 5000.0f);
    SWave b = MakeWave(4.0f, 5.5f, 5000.0f);
    int collectedAt = -1;
    while (a.nRadius < 100) {
        Move(a);
        // Both waves move in each step; the check below records the radius at which the circle is
        // first marked taken.
        Move(b);  // the second wave of the same frame finds it taken
        if (collectedAt < 0 && npcs.front().nTimer == -999) collectedAt = a.nRadius;
    }
    EXPECT_EQ(collectedAt, 48);  // (48 + 12)^2 first reaches the squared distance 60^2
    EXPECT_EQ(planets[0].nScore, 2);
    EXPECT_EQ(npcs.front().nTimer, -999);
}

TEST_F(WaveWorld, BountyNeedsTheGameTypeAndAnOpenArc) {
    SNPC circle;
    circle.nType = 1;
    circle.nTimer = 100;
    circle.nRange = 192;
    circle.fX = 128.0f;
    circle.fY = 128.0f - 40;  // straight above
    npcs.push_back(circle);
    circle.fX = 128.0f + 40;  // straight right
    circle.fY = 128.0f;
    npcs.push_back(circle);
    SNPC probe = circle;  // a probe on the front is no circle
    probe.nType = 0;
    npcs.push_back(probe);

    // From radius 39 one move reaches 40, where the right-hand circle lies on the arc; the circle
    // straight above is off it, and the probe of type 0 is never collected.
    SWave w = MakeWave(6.0f, 0.5f, 5000.0f, 39);
    Move(w);
    // The fixture's game type 0 collects nothing.
    EXPECT_EQ(npcs.front().nTimer, 100);  // Deathmatch: nothing collected
    g_nGameType = 1;
    w = MakeWave(6.0f, 0.5f, 5000.0f, 39);
    Move(w);
    EXPECT_EQ(npcs.front().nTimer, 100);
    EXPECT_EQ(std::next(npcs.begin())->nTimer, -999);
    EXPECT_EQ(npcs.back().nTimer, 100);
    EXPECT_EQ(planets[0].nScore, 1);
}

TEST(WaveCollide, CircleTouchesTheFrontOrItsEnds) {
    SWave w;
    w.nX = 100;
    w.nY = 100;
    w.nRadius = 40;
    struct Case {
        float from, to;
        int x, y, r;
        bool touches;
    };
    // A circle counts when it crosses the front within the arc, or reaches past an arc's end; one
    // wholly inside or enclosing the front's circle does not.
    const Case cases[] = {
        {4.0f, 5.5f, 100, 60, 5, true},     // straight above, arc opening upward
        {6.0f, 0.5f, 140, 100, 5, true},    // straight right, arc through 0
        {6.0f, 0.5f, 100, 60, 5, false},    // straight above, not on that arc
        {6.0f, 0.5f, 100, 100, 5, false},   // inside the front's circle
        {6.0f, 0.5f, 100, 100, 60, false},  // encloses the front's circle
        {6.0f, 0.5f, 200, 100, 5, false},   // far outside
        {0.0f, 0.5f, 139, 96, 6, true},     // just before the start: reaches over the end
        {0.0f, 0.5f, 139, 90, 6, false},    // farther off the end
    };
    for (const Case& c : cases) {
        w.fAngleFrom = c.from;
        w.fAngleTo = c.to;
        EXPECT_EQ(CollideCircleWithWave(c.x, c.y, c.r, &w), c.touches) << c.from << " " << c.x << "," << c.y;
    }
}

TEST_F(WaveWorld, ArcOfNoWidthVanishesWithoutEffect) {
    g_nGameType = 1;
    planets[1].nX = 128 + 6;
    planets[1].nY = 128;
    SNPC circle;
    circle.nType = 1;
    circle.nTimer = 100;
    circle.nRange = 192;
    circle.fX = 128.0f + 6;
    circle.fY = 128.0f;
    npcs.push_back(circle);
    // A span of zero launches with power 0, so the first sample is 0; the second, 1000, shows a
    // strong front of no width does nothing either.
    const int launch = GetWaveLaunchPower(10000.0f, GetSpan(0.0f, 0.0f));
    for (float sample : {static_cast<float>(launch / 10), 1000.0f}) {
        SWave w = MakeWave(0.0f, 0.0f, sample);
        Move(w);
        EXPECT_LE(w.nPower, 9);
        EXPECT_EQ(space.sum(), 99L * 256 * 256);
        EXPECT_EQ(planets[1].nLastHitBy, -1);
        EXPECT_EQ(planets[1].nShieldCharge, 1000);
        EXPECT_EQ(npcs.front().nTimer, 100);
    }
}

TEST_F(WaveWorld, WeakWaveThatLeftTheWorldEnds) {
    // From the centre a radius of 400 lies wholly outside the 256x256 layers, and a weak sample of
    // 0.5 ends the wave with power -1.
    SWave w = MakeWave(0.0f, static_cast<float>(TWO_PI - 0.01), 0.5f, 400);
    Move(w);
    EXPECT_EQ(w.nPower, -1);

    // A strong front partly outside the world works on the inside only.
    SWave edge = MakeWave(0.0f, static_cast<float>(TWO_PI - 0.01), 5000.0f, 150);
    // Centred near the bottom left corner, the front at radius 151 lies partly inside the layers.
    edge.nX = 10;
    edge.nY = 250;
    Move(edge);
    EXPECT_LT(space.sum(), 99L * 256 * 256);
    EXPECT_GT(edge.nPower, 9);
}

TEST(WaveDraw, FrontShowsItsStrengthOnThePage) {
    TestLayer page(200, 200, 0);
    // The offsets (1000, 1000) put the wave's centre at page pixel (100, 100).
    SetDrawPage(page.bmp);
    SWave w;
    w.nX = 1100;
    w.nY = 1100;
    w.nRadius = 30;
    w.fAngleFrom = 0.0f;
    w.fAngleTo = kQuarter;
    w.vfStrength.assign(40, 80.0f);
    for (int k = 20; k < 40; k++) w.vfStrength[k] = 1000.0f;  // the second half is strong
    const std::vector<float> before = w.vfStrength;
    DrawWave(&w, 1000, 1000);
    // Near angle 0 a sample of 80 shows as 60; near the quarter turn the sample of 1000 shows as
    // the cap of 100.
    EXPECT_EQ(page.at(100 + 29, 100 + 2), 60);    // 80 * 0.75, near the start
    EXPECT_EQ(page.at(100 + 2, 100 + 29), 100);   // the strong end is capped
    EXPECT_EQ(page.at(100 - 29, 100 + 2), 0);     // off the arc
    EXPECT_EQ(page.at(100 + 10, 100 + 10), 0);    // inside the front
    EXPECT_GT(page.at(100 + 22, 100 + 22), 60);   // the rim arc just outside
    // Drawing must leave the samples unchanged.
    EXPECT_EQ(w.vfStrength, before);

    // Over a page of 90 the drawn value adds to what is there, and 90 + 60 is capped at 100.
    clear_to_color(page.bmp, 90);
    DrawWave(&w, 1000, 1000);
    EXPECT_EQ(page.at(100 + 29, 100 + 2), 100);  // the sum is capped too
    // The page is cleared before its bitmap is destroyed at the end of the test.
    SetDrawPage(nullptr);
}
