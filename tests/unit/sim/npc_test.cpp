/*
 * Runs probes (type 0) and bounty circles (type 1) through MoveNPC, which returns false once an
 * NPC ends. The tests check a probe's range cost, its shots and their targets, a circle's ageing
 * and its birth spot from NewBountyCircle, and what DrawNPC paints. Probe and Circle build the two
 * kinds with the start values the expected numbers are worked from. FirstShot runs the 31 frames
 * up to a probe's first shot.
 */
#include <allegro.h>
#include <cmath>
#include <gtest/gtest.h>

#include "galaxy/random.h"
#include "gfx/page.h"
#include "shared/assets.h"
#include "sim/npc.h"
#include "test_world.h"

namespace {

// Energy 30000 gives the first shot a range of 30000 / 15 + 10000 = 12000.
SNPC Probe(float x, float y, float angle, int range, int owner = 0) {
    SNPC p;
    p.fX = x;
    p.fY = y;
    p.fAngle = angle;
    p.nType = 0;
    p.nTimer = 30;
    p.nRange = range;
    p.nEnergy = 30000;
    p.nOwner = owner;
    return p;
}

SNPC Circle(float x, float y, int timer = 100) {
    SNPC c;
    c.fX = x;
    c.fY = y;
    c.nType = 1;
    c.nTimer = timer;
    c.nRange = 192;
    return c;
}

bool Move(TestWorld& w, SNPC* npc) { return MoveNPC(&w.planets, &w.npcs, &w.bombs, npc, w.space, w.subspace); }

// Runs a probe's first 31 frames and returns the shot it fired, if any.
const SBomb* FirstShot(TestWorld& w, SNPC* probe) {
    // Frames 1 to 30 must add no bomb. The pointer returned points into w.bombs.
    for (int frame = 1; frame <= 31; frame++) {
        Move(w, probe);
        if (frame < 31) {
            EXPECT_TRUE(w.bombs.empty()) << "frame " << frame;
        }
    }
    return w.bombs.empty() ? nullptr : &w.bombs.back();
}

}  // namespace

TEST(ProbeFlight, PaysHalfAPixelsCostPerHalfPixel) {
    struct Case {
        int subspace;
        int loss;
    } cases[] = {{99, 2}, {0, 250}, {50, 125}, {97, 7}};
    // Each frame moves half a pixel. The losses fit half of 5 × (100 − subspace value), truncated:
    // 2.5 becomes 2 at 99, 7.5 becomes 7 at 97, 125 at 50 and 250 at 0.
    for (const Case& c : cases) {
        TestWorld w(0, c.subspace);
        SNPC probe = Probe(100.0f, 100.0f, 0.0f, 1000);
        EXPECT_TRUE(Move(w, &probe));
        EXPECT_EQ(probe.nRange, 1000 - c.loss) << "subspace " << c.subspace;
        EXPECT_FLOAT_EQ(probe.fX, 100.5f);
        EXPECT_FLOAT_EQ(probe.fY, 100.0f);
    }
}

TEST(ProbeFlight, EndsWhenItsRangeFallsBelowZero) {
    TestWorld w(0, 99);
    SNPC probe = Probe(100.0f, 100.0f, 1.0f, 3);
    EXPECT_TRUE(Move(w, &probe));   // 1 left
    EXPECT_FALSE(Move(w, &probe));  // -1
}

TEST(ProbeFlight, OutsideTheWorldItMeetsClosedSubspace) {
    TestWorld w(0, 99);
    SNPC probe = Probe(2047.9f, 5.0f, 0.0f, 100000);
    Move(w, &probe);  // reads 2047, inside
    EXPECT_EQ(probe.nRange, 100000 - 2);
    Move(w, &probe);  // now at 2048.4: outside
    // Outside the world a step costs 250, the same as a pixel of value 0.
    EXPECT_EQ(probe.nRange, 100000 - 2 - 250);
}

TEST(ProbeShots, FiresEveryThirtyFirstFrameAtTheNearestPlanet) {
    TestWorld w(0, 99);
    w.AddPlanet(100, 100);  // owner: never a target
    w.AddPlanet(400, 100);
    // From the shot spot (115.5, 100), (400, 100) lies 284.5 away and (100, 300) about 200.6 away,
    // so the shot aims at the latter.
    w.AddPlanet(100, 300);  // nearest
    SNPC probe = Probe(100.0f, 100.0f, 0.0f, 100000, 0);
    SoundProbe shots(SND_PROBE_SHOT);
    const SBomb* shot = FirstShot(w, &probe);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shots.Plays(), 1);
    EXPECT_EQ(probe.nFireCount, 0);
    // The probe has moved 31 half pixels to x 115.5.
    EXPECT_EQ(shot->nX, 115);
    EXPECT_EQ(shot->nY, 100);
    EXPECT_FLOAT_EQ(shot->fAngle, atan2f(200.0f, -15.5f));
    EXPECT_EQ(shot->fRange, 30000 / 15 + 10000);
    EXPECT_EQ(shot->nPower, 3000);
    EXPECT_EQ(shot->nOwner, 0);
    EXPECT_FALSE(shot->bExplodes);
    EXPECT_FALSE(shot->bSubspace);
    EXPECT_EQ(shot->nDistance, 0);
    EXPECT_EQ(shot->nDelay, 0);

    // nFireCount went back to 0 at the shot, and 31 further frames fire a second one.
    for (int frame = 1; frame <= 31; frame++) Move(w, &probe);
    EXPECT_EQ(w.bombs.size(), 2u);
    EXPECT_EQ(shots.Plays(), 2);
}

// The Bounty cases fit comparing half a circle's squared distance with a planet's squared
// distance. At 14, 196 / 2 = 98 beats 10² = 100, while at 15, 225 / 2 = 112.5 loses. In the last
// case the expected angle points at (1200, 1000), so the circle's position is truncated before
// aiming.
TEST(ProbeShots, TargetChoice) {
    struct Planet {
        int x, y;
        bool dead;
    };
    struct Case {
        const char* what;
        int gameType;
        std::vector<Planet> planets;  // planet 0 owns the probe at (1000, 1000)
        std::vector<SNPC> circles;
        int tx, ty;                   // -1: no shot
    } cases[] = {
        {"tie goes to the earlier planet", 0, {{1000, 1000, false}, {1100, 1000, false}, {900, 1000, false}}, {}, 1100, 1000},
        {"dead planets are skipped", 0, {{1000, 1000, false}, {1010, 1000, true}, {1300, 1000, false}}, {}, 1300, 1000},
        {"only the owner lives: no shot", 0, {{1000, 1000, false}, {1010, 1000, true}}, {}, -1, -1},
        {"circles are ignored in Deathmatch", 0, {{1000, 1000, false}, {1300, 1000, false}}, {Circle(1010.0f, 1000.0f)}, 1300, 1000},
        {"a circle weighs half: 14 beats 10", 1, {{1000, 1000, false}, {1010, 1000, false}}, {Circle(1000.0f, 1014.0f)}, 1000, 1014},
        {"a circle far away loses", 1, {{1000, 1000, false}, {1010, 1000, false}}, {Circle(1000.0f, 1015.0f)}, 1010, 1000},
        {"no other planet: the nearest circle", 1, {{1000, 1000, false}}, {Circle(1500.0f, 1000.0f), Circle(1200.5f, 1000.7f)}, 1200, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w(0, 99);
        g_nGameType = c.gameType;
        for (const Planet& p : c.planets) w.AddPlanet(p.x, p.y).bDead = p.dead;
        for (const SNPC& circle : c.circles) w.npcs.push_back(circle);
        // The target is chosen where the probe stands at its shot.
        SNPC probe = Probe(1000.0f, 1000.0f, 0.0f, 100000, 0);
        probe.fX -= 15.5f;  // ends its 31 frames at (1000, 1000)
        SoundProbe shots(SND_PROBE_SHOT);
        const SBomb* shot = FirstShot(w, &probe);
        EXPECT_EQ(shots.Plays(), 1) << "the shot sound plays with or without a target";
        if (c.tx < 0) {
            EXPECT_EQ(shot, nullptr);
            continue;
        }
        ASSERT_NE(shot, nullptr);
        EXPECT_FLOAT_EQ(shot->fAngle, atan2f(c.ty - 1000.0f, c.tx - 1000.0f));
    }
}

TEST(BountyCircles, AgeGrowAndEnd) {
    TestWorld w(0, 99);
    SNPC circle = Circle(10.0f, 10.0f);
    // Each frame adds 1 to nTimer and to nRange, so 500 frames take them from 100 to 600 and from
    // 192 to 692. A timer of −999 ends the circle on its first move. The type-7 NPC stays
    // unchanged and returns true.
    for (int frame = 1; frame <= 500; frame++) ASSERT_TRUE(Move(w, &circle)) << frame;
    EXPECT_EQ(circle.nTimer, 600);
    EXPECT_EQ(circle.nRange, 692);
    EXPECT_FALSE(Move(w, &circle)) << "the 501st frame ends it";

    SNPC collected = Circle(10.0f, 10.0f, -999);
    EXPECT_FALSE(Move(w, &collected));

    SNPC other;
    other.nType = 7;
    other.nTimer = 5;
    EXPECT_TRUE(Move(w, &other));
    EXPECT_EQ(other.nTimer, 5);
}

TEST(BountyCircles, BornNearThePlanetAndWrappedIntoTheField) {
    // Replays the two draws of rande to place the planet so that the sum
    // lands exactly where the case wants it.
    struct Case {
        int wantX, wantY;  // coordinate before wrapping
        float x, y;        // after
    } cases[] = {
        {2100, 700, 52.0f, 700.0f},
        {-100, 2047, 1948.0f, 2047.0f},
        {300, -1, 300.0f, 2047.0f},
        {0, 2048, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        g_nSeed = 3;
        g_nStartPoint = 1234;
        // These replay the two rande draws that NewBountyCircle makes from seed 3 and start point
        // 1234. That is why the start point must advance by exactly 2.
        float ox = static_cast<float>(rande()) * 1200.0f - 600.0f;
        float oy = static_cast<float>(rande()) * 1200.0f - 600.0f;
        SPlanet planet;
        // Truncation toward zero: below 0 the fraction must push toward 0.
        planet.nX = c.wantX - static_cast<int>(c.wantX >= 0 ? floorf(ox) : ceilf(ox));
        planet.nY = c.wantY - static_cast<int>(c.wantY >= 0 ? floorf(oy) : ceilf(oy));
        g_nStartPoint = 1234;
        SNPC circle = NewBountyCircle(planet);
        EXPECT_EQ(g_nStartPoint, 1236);
        // The wanted coordinates wrap by 2048: 2100 becomes 52, −100 becomes 1948, −1 becomes 2047
        // and 2048 becomes 0.
        EXPECT_EQ(circle.fX, c.x) << c.wantX;
        EXPECT_EQ(circle.fY, c.y) << c.wantY;
        EXPECT_EQ(circle.nType, 1);
        EXPECT_EQ(circle.nTimer, 100);
        EXPECT_EQ(circle.nRange, 192);
    }
}

TEST(NPCDrawing, ProbeRingAndCircleWithItsCentreMark) {
    BITMAP* page = create_bitmap_ex(8, 100, 100);
    SetDrawPage(page);
    clear_to_color(page, 7);
    SNPC probe = Probe(30.7f, 40.2f, 0.0f, 0);
    DrawNPC(&probe, 10, 10);  // centre (20, 30)
    // The probe's ring reaches 5 pixels right of its centre, and the centre stays background.
    EXPECT_NE(getpixel(page, 25, 30), 7);
    EXPECT_EQ(getpixel(page, 20, 30), 7);

    clear_to_color(page, 7);
    SNPC circle = Circle(60.0f, 60.0f);  // radius 12
    DrawNPC(&circle, 10, 10);            // centre (50, 50)
    EXPECT_EQ(getpixel(page, 50, 50), 7) << "the centre itself stays";
    // The four neighbours of a circle's centre take 118. The ring lies at radius 12, and a pixel
    // at radius 6 stays clear.
    EXPECT_EQ(getpixel(page, 51, 50), 118);
    EXPECT_EQ(getpixel(page, 49, 50), 118);
    EXPECT_EQ(getpixel(page, 50, 51), 118);
    EXPECT_EQ(getpixel(page, 50, 49), 118);
    EXPECT_NE(getpixel(page, 62, 50), 7);
    EXPECT_EQ(getpixel(page, 56, 50), 7);
    SetDrawPage(nullptr);
    destroy_bitmap(page);
}
