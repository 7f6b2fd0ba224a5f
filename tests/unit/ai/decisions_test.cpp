/*
 * Unit tests of the AI's turn, built around an SAIChoice: WeighDeathMatch and WeighBounty fill it
 * with seven action weights, a target, its distance and a strike cost, DrawAIAction picks an
 * action index from the weights with rand(), and CarryOutAIAction turns that index into orders on
 * the planet. HandleDeathMatch, HandleBounty and HandleAI run the whole turn and set bReady when
 * an order is given. Each test builds its own TestWorld, but g_nGameType and g_sAISayings are
 * globals, so tests that depend on them set them first.
 */
#include <allegro.h>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

#include "../sim/test_world.h"
#include "ai/decisions.h"
#include "ai/roster.h"

namespace {

// Expected half-widths, in radians, of the arcs a wave strike aims: the kPi32 width for a far
// Deathmatch target and kPi64 for a close one or in Bounty.
const float kPi64 = 0.0490873866f;
const float kPi32 = 0.0981747731f;

// A well-off planet: rich surroundings, plenty of energy, full shield.
SPlanet& WellOff(TestWorld& w, int x, int y, int race = 0) {
    SPlanet& p = w.AddPlanet(x, y, race);
    p.nEnergy = 1000000;
    p.nHarvestable = 1000000;
    return p;
}

// A Bounty circle whose nTimer is also its worth: the move of a wave that collects it adds nTimer
// / 100 to the score, so a timer of 150 or 199 is worth 1 point and 400 is worth 4; a timer of
// -999 marks it collected.
SNPC Circle(float x, float y, int timer) {
    SNPC c;
    c.nType = 1;
    c.fX = x;
    c.fY = y;
    c.nTimer = timer;
    c.nRange = 192;
    return c;
}

}  // namespace

// Table-driven: the planet stands at (1000, 1000) and its only enemy dx pixels along x, so the
// target is always 1000 + dx. In the weights, index 3 is AI_STRIKE, which these cases show as 0 at
// 400 and 1200 pixels and 110 at 30 pixels.
TEST(DeathMatchWeights, DistanceAndEconomyTerms) {
    struct Case {
        const char* what;
        int dx;  // the enemy's offset along x
        int energy, harvestable, generators, shields, charge;
        int weights[7];
    } cases[] = {
        {"400 pixels, well off", 400, 1000000, 1000000, 1, 1, 1000, {30, 30, 110, 0, 50, 160, 0}},
        {"30 pixels: strike 100 + 10", 30, 1000000, 1000000, 1, 1, 1000, {30, 30, 110, 110, 50, 160, 0}},
        {"1200 pixels: close in again", 1200, 1000000, 1000000, 1, 1, 1000, {30, 30, 110, 0, 50, 160, 0}},
        {"poor and drained", 700, 100, 0, 1, 1, 1000, {90, 30, 10, 0, 10, 10, 0}},
        {"more generators, weak shield, 40 away", 40, 1000000, 1000000, 2, 1, 400,
         {10, 30, 110, 85, 50, 190, 60}},
        {"5 pixels: wander away", 5, 1000000, 1000000, 1, 1, 1000, {110, 30, 110, 610, 50, 160, 0}},
        {"same pixel: no division", 0, 1000000, 1000000, 1, 1, 1000, {110, 30, 110, 10, 50, 160, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w(0, 99);
        SPlanet& p = w.AddPlanet(1000, 1000);
        p.nEnergy = c.energy;
        p.nHarvestable = c.harvestable;
        p.nGenerators = c.generators;
        p.nShields = c.shields;
        p.nShieldCharge = c.charge;
        w.AddPlanet(1000 + c.dx, 1000);
        SAIChoice choice;
        // The weighing returns false when there is no target; here one living enemy always exists.
        ASSERT_TRUE(WeighDeathMatch(&w.planets[0], &w.planets, w.subspace, &choice));
        for (int i = 0; i < 7; i++) EXPECT_EQ(choice.vnWeights[i], c.weights[i]) << "weight " << i;
        EXPECT_EQ(choice.nTargetX, 1000 + c.dx);
        // With dx 0 the distance must still be a number, not the result of a division by zero.
        EXPECT_TRUE(std::isfinite(choice.fDist));
    }
}

TEST(DeathMatchWeights, ShortageHalvesTheStrike) {
    // Open subspace costs 5 a pixel: 30 pixels cost 31 * 5 = 155 along the
    // path, times 30 / 5 = 930 energy to strike.
    TestWorld w(0, 99);
    SPlanet& p = w.AddPlanet(1000, 1000);
    p.nHarvestable = 1000000;
    w.AddPlanet(1030, 1000);
    SAIChoice choice;
    // Energy exactly equal to the strike cost counts as enough: the full weight of 110 stays.
    p.nEnergy = 930;
    ASSERT_TRUE(WeighDeathMatch(&w.planets[0], &w.planets, w.subspace, &choice));
    EXPECT_EQ(choice.nStrikeCost, 930);
    EXPECT_EQ(choice.vnWeights[AI_STRIKE], 110);
    // One unit short of the cost halves the strike weight, 110 to 55.
    w.planets[0].nEnergy = 929;
    ASSERT_TRUE(WeighDeathMatch(&w.planets[0], &w.planets, w.subspace, &choice));
    EXPECT_EQ(choice.vnWeights[AI_STRIKE], 55);
}

TEST(DeathMatchWeights, NearestLivingEnemyTiesToTheEarlier) {
    TestWorld w(0, 99);
    WellOff(w, 1000, 1000);
    // The dead planet at 100 pixels is skipped; the living ones at 1200 and 800 are both 200 away,
    // and the one added first wins the tie.
    w.AddPlanet(1000, 1100).bDead = true;
    w.AddPlanet(1200, 1000);
    w.AddPlanet(800, 1000);
    SAIChoice choice;
    ASSERT_TRUE(WeighDeathMatch(&w.planets[0], &w.planets, w.subspace, &choice));
    EXPECT_EQ(choice.nTargetX, 1200);
    EXPECT_FLOAT_EQ(choice.fDist, 200.0f);
}

TEST(DeathMatchDecision, NoLivingEnemyMeansNoOrder) {
    TestWorld w(0, 99);
    SPlanet& p = WellOff(w, 1000, 1000);
    // State 3 is set beforehand so the test can see that nothing rewrote it.
    p.nState = 3;
    w.AddPlanet(1100, 1000).bDead = true;
    HandleDeathMatch(&w.planets[0], &w.planets, w.subspace);
    EXPECT_FALSE(w.planets[0].bReady);
    EXPECT_EQ(w.planets[0].nState, 3);
}

// The case labels compare squared distances: a 1-point circle counts half its squared distance, so
// 100² / 2 = 5000 beats the planet's 75² = 5625, while 110² / 2 = 6050 does not.
TEST(BountyWeights, TargetsWeighCirclesByWorth) {
    struct Case {
        const char* what;
        std::vector<SNPC> circles;
        int tx, ty;
    } cases[] = {
        {"first turn: the nearest planet", {}, 1075, 1000},
        {"a 1-point circle at 100 (5000) beats a planet at 75 (5625)", {Circle(1000.0f, 1100.0f, 150)}, 1000, 1100},
        {"a 1-point circle at 110 loses", {Circle(1000.0f, 1110.0f, 199)}, 1075, 1000},
        {"a 4-point circle counts half as far", {Circle(1000.0f, 1149.0f, 400)}, 1000, 1149},
        {"collected circles never lure", {Circle(1000.0f, 1010.0f, -999)}, 1075, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w(0, 99);
        g_nGameType = 1;
        WellOff(w, 1000, 1000);
        w.AddPlanet(1075, 1000).bDead = true;  // Bounty looks at every planet
        for (const SNPC& circle : c.circles) w.npcs.push_back(circle);
        SAIChoice choice;
        ASSERT_TRUE(WeighBounty(&w.planets[0], &w.npcs, &w.planets, w.subspace, &choice));
        EXPECT_EQ(choice.nTargetX, c.tx);
        EXPECT_EQ(choice.nTargetY, c.ty);
    }
}

// No g_nGameType is set; WeighBounty is called directly, and its weights must not depend on a
// circle list, which stays empty here.
TEST(BountyWeights, EconomyAndShortage) {
    struct Case {
        int energy, harvestable;
        int weights[7];
    } cases[] = {
        {10000000, 1000000, {10, 30, 110, 100, 0, 0, 0}},
        {100, 1000000, {10, 30, 20, 50, 40, 0, 0}},
        {100, 0, {40, 30, 20, 50, 40, 0, 0}},
    };
    for (const Case& c : cases) {
        TestWorld w(0, 0);  // closed subspace: a strike costs 500 a pixel
        SPlanet& p = w.AddPlanet(1000, 1000);
        p.nEnergy = c.energy;
        p.nHarvestable = c.harvestable;
        w.AddPlanet(1300, 1000);
        SAIChoice choice;
        ASSERT_TRUE(WeighBounty(&w.planets[0], &w.npcs, &w.planets, w.subspace, &choice));
        for (int i = 0; i < 7; i++) EXPECT_EQ(choice.vnWeights[i], c.weights[i]) << c.energy << " weight " << i;
        // The enemy is 300 pixels away: 301 pixels at 500 each, times 300 / 5, gives 9030000,
        // which 10000000 energy covers and 100 does not; that is why AI_STRIKE drops from 100 to
        // 50.
        EXPECT_EQ(choice.nStrikeCost, 301 * 500 * 300 / 5);
    }
}

// With no other planet and no circle, the planet has no target and HandleBounty gives no order, so
// bReady stays false.
TEST(BountyWeights, AloneWithNoCirclesThereIsNoTarget) {
    TestWorld w(0, 99);
    g_nGameType = 1;
    WellOff(w, 1000, 1000);
    SAIChoice choice;
    EXPECT_FALSE(WeighBounty(&w.planets[0], &w.npcs, &w.planets, w.subspace, &choice));
    HandleBounty(&w.planets[0], &w.npcs, &w.planets, w.subspace);
    EXPECT_FALSE(w.planets[0].bReady);
    // A circle anywhere on the field is a target for a lonely planet.
    w.npcs.push_back(Circle(10.0f, 2000.0f, 100));
    EXPECT_TRUE(WeighBounty(&w.planets[0], &w.npcs, &w.planets, w.subspace, &choice));
}

// A fixed seed keeps the 20000 draws the same on every run, so the checks on the counts cannot
// flicker.
TEST(AIDraw, WeightZeroIsNeverDrawnAndEveryOtherIs) {
    SAIChoice choice;
    int weights[7] = {5, 30, 0, 200, 0, 1, 0};
    for (int i = 0; i < 7; i++) choice.vnWeights[i] = weights[i];
    int counts[7] = {0, 0, 0, 0, 0, 0, 0};
    srand(7);
    for (int i = 0; i < 20000; i++) counts[DrawAIAction(choice)]++;
    for (int i = 0; i < 7; i++) {
        if (weights[i] == 0)
            EXPECT_EQ(counts[i], 0) << i;
        else
            EXPECT_GT(counts[i], 0) << i;
    }
    // Roughly in proportion: strike 200 of 236.
    EXPECT_NEAR(counts[AI_STRIKE] / 20000.0, 200.0 / 236.0, 0.02);
}

// Every case gives the planet 35000 energy and one enemy dx pixels along x; race picks the weapon:
// 0 a wave, 1 a bomb, 2 a probe.
TEST(AIActions, StrikeRaisesThePowerAndAimsByRace) {
    struct Case {
        const char* what;
        int gameType, race, dx;
        int state;
        float halfWidth;  // waves: half the arc; -1 when not a wave
    } cases[] = {
        {"Deathmatch wave, far", 0, 0, 300, 1, kPi32},
        {"Deathmatch wave, close", 0, 0, 40, 1, kPi64},
        {"Bounty wave", 1, 0, 40, 1, kPi64},
        {"bomb", 0, 1, 300, 1, -1.0f},
        {"probe", 0, 2, 300, 1, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w(0, 99);
        g_nGameType = c.gameType;
        SPlanet& p = w.AddPlanet(1000, 1000, c.race);
        p.nEnergy = 35000;
        w.AddPlanet(1000 + c.dx, 1000);
        SAIChoice choice;
        if (c.gameType == 0)
            ASSERT_TRUE(WeighDeathMatch(&w.planets[0], &w.planets, w.subspace, &choice));
        else
            ASSERT_TRUE(WeighBounty(&w.planets[0], &w.npcs, &w.planets, w.subspace, &choice));
        // The action is carried out with the choice the weighing just filled, whatever weights it
        // drew.
        CarryOutAIAction(&w.planets[0], choice, AI_STRIKE, w.subspace);
        const SPlanet& s = w.planets[0];
        EXPECT_EQ(s.nState, c.state);
        if (c.gameType == 0)
            EXPECT_EQ(s.fWavePower, 40000.0f) << "raised in steps to the whole reserve";
        else
            EXPECT_EQ(s.fWavePower, 10000.0f) << "the strike cost is already covered";
        if (c.halfWidth > 0) {
            // The arc's width is fOrderParam minus fOrderAngle, plus a full turn when the arc
            // wraps past 0; it must equal twice the case's half-width.
            EXPECT_NEAR(s.fOrderParam - s.fOrderAngle + (s.fOrderParam < s.fOrderAngle ? 6.2831853f : 0.0f),
                        2 * c.halfWidth, 1e-5f);
        } else {
            // The enemy lies along +x, so the direction to it is 0.
            EXPECT_NEAR(s.fOrderAngle, 0.0f, 1e-6f);  // straight at the target
            EXPECT_GT(s.fOrderParam, 0.0f);
        }
    }
}

// The target is 100 pixels straight down (+y) from (500, 500), a direction of pi/2.
TEST(AIActions, ProbeAimsAThousandPixelsOutAndSubspaceStrikesByRace) {
    TestWorld w(0, 99);
    SPlanet& p = w.AddPlanet(500, 500, 2);
    p.nEnergy = 1000000;
    p.fWavePower = 1000000.0f;
    SAIChoice choice;
    choice.nTargetX = 500;
    choice.nTargetY = 600;
    choice.fDist = 100.0f;
    CarryOutAIAction(&p, choice, AI_STRIKE, w.subspace);
    EXPECT_EQ(p.nState, 1);
    // cos(pi/2) in single precision lies a hair below 0: x truncates to 499.
    EXPECT_EQ(p.nTargetX, 499);
    // The probe aims 1000 pixels out along that direction: 500 + 1000 = 1500.
    EXPECT_EQ(p.nTargetY, 1500) << "the whole 1000 pixels are affordable";

    struct Case {
        int race, state;
    } cases[] = {{0, 2}, {1, 2}, {2, 2}};
    // A subspace strike sets state 2 for every race and leaves fWavePower untouched.
    for (const Case& c : cases) {
        p.nRace = c.race;
        p.nState = -1;
        p.fWavePower = 20000.0f;
        CarryOutAIAction(&p, choice, AI_SUBSPACE_STRIKE, w.subspace);
        EXPECT_EQ(p.nState, c.state) << "race " << c.race;
        EXPECT_EQ(p.fWavePower, 20000.0f) << "no change of power";
    }
    // The burst's fan: pi/64 either side of the target's direction.
    EXPECT_NEAR(p.fOrderParam, kPi64, 1e-6f);
    EXPECT_NEAR(p.fOrderAngle, 1.5707963f, 1e-6f);
}

// The target is 500 pixels away along (300, 400); closing in aims 50 pixels past it, at 550 / 500
// of the offset: (1330, 1440).
TEST(AIActions, MovesWanderNearbyAndCloseInPastTheTarget) {
    TestWorld w(0, 99);
    SPlanet& p = w.AddPlanet(1000, 1000);
    p.nEnergy = 1000000;
    SAIChoice choice;
    choice.nTargetX = 1300;
    choice.nTargetY = 1400;
    choice.fDist = 500.0f;
    CarryOutAIAction(&p, choice, AI_CLOSE_IN, w.subspace);
    EXPECT_EQ(p.nState, 0);
    EXPECT_EQ(p.nTargetX, 1330);
    EXPECT_EQ(p.nTargetY, 1440);

    // With distance 0 there is no direction, and the order is 50 pixels along +x: (1050, 1000).
    choice.nTargetX = 1000;  // on the planet's own pixel
    choice.nTargetY = 1000;
    choice.fDist = 0.0f;
    CarryOutAIAction(&p, choice, AI_CLOSE_IN, w.subspace);
    EXPECT_EQ(p.nTargetX, 1050);
    EXPECT_EQ(p.nTargetY, 1000);

    // Wandering picks a point in the 200-pixel square around the planet, checked over 50 seeds.
    for (unsigned seed = 1; seed <= 50; seed++) {
        srand(seed);
        CarryOutAIAction(&p, choice, AI_WANDER, w.subspace);
        EXPECT_EQ(p.nState, 0);
        EXPECT_GE(p.nTargetX, 900);
        EXPECT_LE(p.nTargetX, 1099);
        EXPECT_GE(p.nTargetY, 900);
        EXPECT_LE(p.nTargetY, 1099);
    }

    struct Case {
        int action, state;
    } cases[] = {{AI_REST, -1}, {AI_GENERATOR, 3}, {AI_SHIELD, 4}};
    for (const Case& c : cases) {
        p.nState = 0;
        CarryOutAIAction(&p, choice, c.action, w.subspace);
        EXPECT_EQ(p.nState, c.state);
    }
}

TEST(AIDecision, SeededDecisionsRepeatAndEndTheTurn) {
    for (int gameType : {0, 1}) {
        SPlanet results[2];
        for (int run = 0; run < 2; run++) {
            TestWorld w(0, 99);
            g_nGameType = gameType;
            // The sayings are cleared so both runs start from the same global state.
            g_sAISayings.clear();
            // Three AI planets 80 pixels apart; the middle one decides, with both others in reach.
            for (int i = 0; i < 3; i++) WellOff(w, 900 + 80 * i, 1000, i).bAI = true;
            srand(31337);
            HandleAI(&w.planets[1], &w.npcs, &w.planets, w.subspace);
            results[run] = w.planets[1];
            EXPECT_TRUE(w.planets[1].bReady);
        }
        // The same seed must give the same order in both runs, for either game type.
        EXPECT_EQ(results[0].nState, results[1].nState);
        EXPECT_EQ(results[0].nTargetX, results[1].nTargetX);
        EXPECT_EQ(results[0].fOrderAngle, results[1].fOrderAngle);
    }
}

// Every race with every action, against an enemy on the planet's own pixel: each order must hold
// finite angles and a state in -1 to 4.
TEST(AIDecision, TargetOnTheSamePixelIsHandled) {
    // Two planets sharing a start point: every action must give a defined order.
    for (int race = 0; race < 3; race++) {
        for (int action = 0; action < AI_NUM_ACTIONS; action++) {
            TestWorld w(0, 99);
            SPlanet& p = WellOff(w, 1000, 1000, race);
            // A low shield charge, so the same-pixel weighing also meets a weak shield.
            p.nShieldCharge = 100;
            w.AddPlanet(1000, 1000);
            SAIChoice choice;
            ASSERT_TRUE(WeighDeathMatch(&w.planets[0], &w.planets, w.subspace, &choice));
            EXPECT_EQ(choice.fDist, 0.0f);
            CarryOutAIAction(&w.planets[0], choice, action, w.subspace);
            const SPlanet& s = w.planets[0];
            EXPECT_TRUE(std::isfinite(s.fOrderAngle) && std::isfinite(s.fOrderParam)) << race << " " << action;
            EXPECT_GE(s.nState, -1);
            EXPECT_LE(s.nState, 4);
        }
    }
}
