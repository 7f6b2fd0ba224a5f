/*
 * Runs single projectiles through MoveBomb in a TestWorld whose space and subspace layers hold
 * chosen values. The tests check the range each step costs, where the projectile stands, what it
 * damages, erodes or collects, and how DrawBomb paints it. Projectile builds either a bomb that
 * explodes or a fragment, both with power 2000, and StepsToEnd repeats MoveBomb until the range
 * drops below 0. The expected numbers are worked out by hand from the layer values, the start
 * range and the step count.
 */
#include <allegro.h>
#include <cmath>
#include <gtest/gtest.h>

#include "gfx/page.h"
#include "shared/assets.h"
#include "sim/bomb.h"
#include "test_world.h"

namespace {

// Every other SBomb field keeps its default. Owner 0 is the index of the first planet a test adds.
SBomb Projectile(int x, int y, float angle, float range, bool explodes, int owner = 0) {
    SBomb b;
    b.nX = x;
    b.nY = y;
    b.fAngle = angle;
    b.fRange = range;
    b.bExplodes = explodes;
    b.nPower = 2000;
    b.nOwner = owner;
    return b;
}

// Steps until the range falls below 0 (the moment the turn resolution ends
// the projectile), at most `limit`.
int StepsToEnd(TestWorld& w, SBomb* b, int limit) {
    // Counting starts at 1, so the result is the number of MoveBomb calls, including the one that
    // went negative. A result of -1 means the range stayed at 0 or above for all of limit.
    for (int step = 1; step <= limit; step++) {
        MoveBomb(&w.planets, &w.npcs, b, w.space, w.subspace);
        if (b->fRange < 0) return step;
    }
    return -1;
}

}  // namespace

// The counts fit a cost of 5 × (100 − subspace value) per step from a range of 2000. At 99 a step
// costs 5, so 400 steps leave 0 and step 401 ends the flight. At 50 a step costs 250, so the
// flight ends on step 9. At 0 a step costs 500, so it ends on step 5.
TEST(BombFlight, RangePaysTheSubspaceCostOfEveryStep) {
    struct Case {
        int subspace;
        int steps;
    } cases[] = {
        {0, 5},     // 4 steps leave exactly 0, which is not below 0
        {99, 401},  // 5 per step
        {50, 9},    // 250 per step: 8 steps leave 0
    };
    for (const Case& c : cases) {
        TestWorld w(0, c.subspace);
        SBomb bomb = Projectile(1000, 1000, 0.0f, 2000.0f, true);
        EXPECT_EQ(StepsToEnd(w, &bomb, 1000), c.steps) << "subspace " << c.subspace;
    }
}

TEST(BombFlight, PositionTruncatesTheWholeSumNotTheStep) {
    // At distance 38 along 2.5 rad from (500, 600) the bomb stands at
    // trunc(469.55) = 469, not 500 + trunc(-30.45) = 470. Only that pixel is
    // closed subspace, so the bomb pays 500 exactly when it stands there.
    TestWorld w(0, 99);
    // The origin is added to the whole offset before the cast, which is the rounding this test
    // expects the step to use.
    int x = static_cast<int>(cosf(2.5f) * 38 + 500);
    int y = static_cast<int>(sinf(2.5f) * 38 + 600);
    ASSERT_EQ(x, 469);
    putpixel(w.subspace, x, y, 0);
    SBomb bomb = Projectile(500, 600, 2.5f, 100000.0f, true);
    for (int i = 0; i < 38; i++) MoveBomb(&w.planets, &w.npcs, &bomb, w.space, w.subspace);
    EXPECT_EQ(bomb.nDistance, 38);
    // Steps 1 to 37 cross open subspace at 5 each, and step 38 stands on the closed pixel at 500.
    EXPECT_EQ(bomb.fRange, 100000.0f - 37 * 5 - 500);
}

TEST(BombFlight, FragmentWaitsItsDelayBeforeTheFirstStep) {
    TestWorld w(0, 99);
    SBomb fragment = Projectile(100, 100, 0.0f, 5000.0f, false);
    fragment.nDelay = 3;
    // A fragment with nDelay 3 keeps its distance and range through three calls. The fourth call
    // makes its first one-pixel step.
    for (int call = 1; call <= 3; call++) {
        MoveBomb(&w.planets, &w.npcs, &fragment, w.space, w.subspace);
        EXPECT_EQ(fragment.nDistance, 0) << "call " << call;
        EXPECT_EQ(fragment.fRange, 5000.0f);
    }
    MoveBomb(&w.planets, &w.npcs, &fragment, w.space, w.subspace);
    EXPECT_EQ(fragment.nDistance, 1);
    EXPECT_EQ(fragment.nDelay, 0);
}

TEST(BombHits, FragmentDamagesThePlanetOnceAndEndsBeyondIt) {
    TestWorld w(50, 99);
    w.AddPlanet(1000, 1000);  // the owner, far away
    SPlanet& target = w.AddPlanet(101, 100);
    // 2505 less the 5 of the first step leaves 2500 at the hit:
    // 2500 * 1 / 5000 * 2000 / 20 = 50.
    SBomb fragment = Projectile(100, 100, 0.0f, 2505.0f, false, 0);
    SoundProbe hits(SND_HIT);
    int steps = StepsToEnd(w, &fragment, 100);
    // The shield starts at 1000 and loses the 50 worked out above. nLastHitBy records the
    // projectile's owner, 0, not the planet that was hit.
    EXPECT_EQ(target.nShieldCharge, 950);
    EXPECT_EQ(target.nLastHitBy, 0);
    EXPECT_EQ(hits.Plays(), 1);
    // Held at 0 while within 3 pixels of the planet (x 101..103), ended by
    // the first step out of the zone (x 104).
    EXPECT_EQ(steps, 4);
}

TEST(BombHits, FragmentWithNoRangeLeftDoesNoDamageAndMakesNoSound) {
    TestWorld w(0, 99);
    SPlanet& target = w.AddPlanet(101, 100);
    // A range of 5 pays exactly the first step's 5, so the fragment reaches the planet with 0
    // left. The hit then does no damage, plays no sound and leaves nLastHitBy at -1.
    SBomb fragment = Projectile(100, 100, 0.0f, 5.0f, false, 0);
    SoundProbe hits(SND_HIT);
    MoveBomb(&w.planets, &w.npcs, &fragment, w.space, w.subspace);
    EXPECT_EQ(fragment.fRange, 0.0f);
    EXPECT_EQ(target.nShieldCharge, 1000);
    EXPECT_EQ(target.nLastHitBy, -1);
    EXPECT_EQ(hits.Plays(), 0);
}

TEST(BombHits, BombFliesOverItsOwnPlanetButItsFragmentsDoNot) {
    TestWorld w(0, 99);
    SPlanet& owner = w.AddPlanet(102, 100);
    SBomb bomb = Projectile(100, 100, 0.0f, 2000.0f, true, 0);
    SBomb fragment = Projectile(100, 100, 0.0f, 2000.0f, false, 0);
    // The exploding bomb passes its owner's planet, two pixels ahead, in three steps at 5 each.
    // The fragment of the same owner is stopped on its first step.
    for (int i = 0; i < 3; i++) MoveBomb(&w.planets, &w.npcs, &bomb, w.space, w.subspace);
    EXPECT_EQ(bomb.fRange, 1985.0f);
    EXPECT_EQ(owner.nShieldCharge, 1000);

    MoveBomb(&w.planets, &w.npcs, &fragment, w.space, w.subspace);
    EXPECT_EQ(fragment.fRange, 0.0f);
    EXPECT_LT(owner.nShieldCharge, 1000);
    EXPECT_EQ(owner.nLastHitBy, 0);  // its own: a suicide if it dies of it
}

TEST(BombHits, DestroyedPlanetIsStillHitButSilentOnceDrained) {
    TestWorld w(0, 99);
    SPlanet& wreck = w.AddPlanet(101, 100);
    wreck.bDead = true;
    wreck.nShieldCharge = -10;
    SBomb fragment = Projectile(100, 100, 0.0f, 2505.0f, false, 0);
    SoundProbe hits(SND_HIT);
    // The wreck takes the same 50 as a live planet and stops the fragment, but no hit sound plays.
    MoveBomb(&w.planets, &w.npcs, &fragment, w.space, w.subspace);
    EXPECT_EQ(wreck.nShieldCharge, -60);
    EXPECT_EQ(fragment.fRange, 0.0f);
    EXPECT_EQ(hits.Plays(), 0);
}

TEST(BombErosion, FragmentErodesItsLayerAndASubspaceFragmentTouchesNothing) {
    struct Case {
        bool subspace;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        TestWorld w(50, 99);
        SPlanet& planet = w.AddPlanet(101, 100);
        SBomb fragment = Projectile(100, 100, 0.0f, 5005.0f, false, 0);
        fragment.bSubspace = c.subspace;
        // In the subspace case only the subspace layer loses 10 and the fragment keeps its range.
        // In the space case only space loses 10 and the range drops to 0.
        MoveBomb(&w.planets, &w.npcs, &fragment, w.space, w.subspace);
        // Strength 5000/5000 = 1 at R 2: the pixel two rows below loses 10.
        if (c.subspace) {
            EXPECT_EQ(w.Subspace(101, 102), 89);
            EXPECT_EQ(w.Space(101, 102), 50);
            EXPECT_EQ(fragment.fRange, 5000.0f) << "passes through the planet";
            EXPECT_EQ(planet.nShieldCharge, 1000);
        } else {
            EXPECT_EQ(w.Space(101, 102), 40);
            EXPECT_EQ(w.Subspace(101, 102), 99);
            EXPECT_EQ(fragment.fRange, 0.0f);
        }
    }
}

TEST(BombErosion, BombItselfErodesNothing) {
    TestWorld w(50, 99);
    SBomb bomb = Projectile(100, 100, 0.0f, 5005.0f, true);
    MoveBomb(&w.planets, &w.npcs, &bomb, w.space, w.subspace);
    // The start is the same as in the erosion test, but an exploding bomb leaves the space layer
    // at 50.
    EXPECT_EQ(w.Space(101, 102), 50);
}

TEST(BombLeavingTheWorld, OutsideReadsAsClosedSubspace) {
    struct Case {
        int x, y;
        float angle;
    } cases[] = {
        {2046, 1000, 0.0f},
        {1, 1000, 3.14159f},
        {1000, 2046, 1.5708f},
        {1000, 1, -1.5708f},
    };
    for (const Case& c : cases) {
        TestWorld w(50, 99);
        SBomb fragment = Projectile(c.x, c.y, c.angle, 5000.0f, false);
        // Two steps reach the edge region at 5 each; outside, 500 a step.
        int steps = StepsToEnd(w, &fragment, 100);
        EXPECT_GE(steps, 10);
        EXPECT_LE(steps, 12) << "from " << c.x << "," << c.y;
    }
}

// Only in game type 1 does a space projectile within reach of a circle score 2 for planet 0. It
// then sets the circle's timer to −999 and drops its own range to 0. A subspace fragment, or game
// type 0, changes neither the score nor the timer.
TEST(BombCircles, SpaceProjectileCollectsACircleOnceInBountyOnly) {
    struct Case {
        int gameType;
        bool explodes;
        bool subspace;
        bool collects;
    } cases[] = {
        {1, true, false, true},
        {1, false, false, true},
        {1, false, true, false},
        {0, true, false, false},
    };
    for (const Case& c : cases) {
        TestWorld w(0, 99);
        g_nGameType = c.gameType;
        w.AddPlanet(10, 10);
        SNPC circle;
        circle.nType = 1;
        circle.fX = 120.0f;
        circle.fY = 100.0f;
        circle.nRange = 192;  // radius 12: reach below 15
        circle.nTimer = 249;
        w.npcs.push_back(circle);
        SBomb b = Projectile(100, 100, 0.0f, 100000.0f, c.explodes, 0);
        b.bSubspace = c.subspace;
        // 6 steps to x 106, 14 from the centre: inside the reach of 15.
        int steps = 0;
        // The loop stops once the range reaches 0, so a count of 6 shows the pickup came on the
        // sixth step and not before.
        while (steps < 6 && b.fRange > 0) {
            MoveBomb(&w.planets, &w.npcs, &b, w.space, w.subspace);
            steps++;
        }
        SCOPED_TRACE(testing::Message() << "type " << c.gameType << " explodes " << c.explodes);
        if (c.collects) {
            EXPECT_EQ(steps, 6);
            EXPECT_EQ(w.planets[0].nScore, 2);
            EXPECT_EQ(w.npcs.front().nTimer, -999);
            EXPECT_EQ(b.fRange, 0.0f);
            // A collected circle does not score again; the bomb bursts one
            // step later.
            MoveBomb(&w.planets, &w.npcs, &b, w.space, w.subspace);
            EXPECT_EQ(w.planets[0].nScore, 2);
            EXPECT_LT(b.fRange, 0.0f);
        } else {
            EXPECT_EQ(w.planets[0].nScore, 0);
            EXPECT_EQ(w.npcs.front().nTimer, 249);
        }
    }
}

TEST(BombDrawing, BombHasADarkCentreAndFragmentsAreRings) {
    TestWorld w(0, 99);
    BITMAP* page = create_bitmap_ex(8, 64, 64);
    SetDrawPage(page);
    struct Case {
        bool explodes;
        int centre;
    } cases[] = {{true, 0}, {false, 7}};
    // An exploding bomb paints its centre 0, while a fragment leaves the background 7 there. Both
    // draw a ring that reaches radius 2 but not 8.
    for (const Case& c : cases) {
        clear_to_color(page, 7);
        SBomb b = Projectile(100, 100, 0.0f, 100.0f, c.explodes);
        b.nDistance = 20;
        DrawBomb(&b, 88, 90);  // stands at (120, 100): screen (32, 10)
        EXPECT_EQ(getpixel(page, 32, 10), c.centre);
        EXPECT_NE(getpixel(page, 34, 10), 7) << "ring of radius 2";
        EXPECT_EQ(getpixel(page, 40, 10), 7);
    }
    // This resets the draw page before its bitmap is destroyed.
    SetDrawPage(nullptr);
    destroy_bitmap(page);
}
