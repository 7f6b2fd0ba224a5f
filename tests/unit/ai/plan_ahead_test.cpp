#include "ai/plan_ahead.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../sim/test_world.h"
#include "ai/trial_world.h"
#include "galaxy/random.h"
#include "game/chat.h"
#include "sim/action.h"
#include "sim/planet.h"
#include "world_description.h"

namespace {

// The trial worlds of one game, freed with the test.
struct Trials {
    STrialWorld worlds[TRIAL_WORLDS];
    ~Trials() {
        for (STrialWorld& w : worlds) FreeTrialWorld(&w);
    }
};

SPlanet& Hard(TestWorld& w, int x, int y, int race, int energy) {
    SPlanet& p = w.AddPlanet(x, y, race);
    p.bAI = true;
    p.nAILevel = 2;
    p.nEnergy = energy;
    return p;
}

// Plays the coming action phase and `more` frames after it on the real world.
void PlayPhase(TestWorld& w, int more = 0) {
    for (int f = 0; f < 100 + more; f++) Action(w.param);
}

std::string OrderOf(const SPlanet& p) {
    return std::to_string(p.nState) + " " + std::to_string(p.nTargetX) + " " + std::to_string(p.nTargetY) + " " +
           std::to_string(p.fOrderAngle) + " " + std::to_string(p.fOrderParam) + " " +
           std::to_string(p.fWavePower) + " " + std::to_string(p.fOrderCost);
}

}  // namespace

// An enemy within striking distance and low on charge: every race strikes
// and the phase (with the next one for the slow probe) destroys it.
TEST(PlanAhead, TakesAKillWithinReachWithEveryRace) {
    for (int race : {0, 1, 2}) {
        TestWorld w(60, 90);
        Hard(w, 1000, 1000, race, 200000);
        SPlanet& enemy = w.AddPlanet(1030, 1020, 0);
        enemy.nShieldCharge = 300;
        Trials trials;
        HandlePlanAhead(0, w.param, trials.worlds);
        EXPECT_TRUE(w.planets[0].bReady);
        EXPECT_EQ(w.planets[0].nState, 1) << "race " << race << ": a strike through space";
        PlayPhase(w, race == 2 ? 100 : 0);
        EXPECT_TRUE(w.planets[1].bDead) << "race " << race;
        EXPECT_FALSE(w.planets[0].bDead) << "race " << race;
    }
}

// A strong wave of an enemy is on its way and reaches the planet after
// frame 50: staying put would destroy it, and the planner gets out of the way
// (or shields itself) in time.
TEST(PlanAhead, GetsOutOfTheWayOfADeadlyWave) {
    for (int race : {0, 1, 2}) {
        TestWorld w(60, 90);
        Hard(w, 1000, 1000, race, 60000);
        w.AddPlanet(700, 700, 1);  // far off, and no threat this turn
        SWave wave;
        wave.nX = 920;
        wave.nY = 1000;
        wave.nRadius = 10;
        wave.fAngleFrom = 6.2f;
        wave.fAngleTo = 0.08f;
        wave.nOwner = 1;
        wave.nPower = 40000000;
        wave.vfStrength.assign(10, 4000000.0f);
        w.waves.push_back(wave);

        // What staying put would do.
        {
            TestWorld still(60, 90);
            still.AddPlanet(1000, 1000, race).nEnergy = 60000;
            still.AddPlanet(700, 700, 1);
            still.waves.push_back(wave);
            PlayPhase(still);
            ASSERT_TRUE(still.planets[0].bDead) << "the wave would destroy a planet that rests";
        }
        Trials trials;
        HandlePlanAhead(0, w.param, trials.worlds);
        PlayPhase(w);
        EXPECT_FALSE(w.planets[0].bDead) << "race " << race << ", order " << OrderOf(w.planets[0]);
    }
}

// The same world gives the same order, whatever the others have already
// ordered this turn (which is not for the planner to read), and the world
// is left as it was but for the planner's own order.
TEST(PlanAhead, SameWorldSameOrderAndOthersOrdersUnread) {
    auto build = [](TestWorld& w) {
        Hard(w, 1000, 1000, 0, 90000);
        w.AddPlanet(1060, 1010, 1).nEnergy = 50000;
        w.AddPlanet(900, 1150, 2).nEnergy = 70000;
        g_nSeed = 5;
        g_nStartPoint = 4242;
    };
    TestWorld a(60, 90);
    build(a);
    Trials trialsA;
    HandlePlanAhead(0, a.param, trialsA.worlds);
    const std::string chosen = OrderOf(a.planets[0]);

    TestWorld b(60, 90);
    build(b);
    // Planets 1 and 2 decided before planet 0 in this turn's frame.
    SetBombState(&b.planets[1], 1000, 1000, false, b.subspace);
    b.planets[1].fWavePower = 500000;
    b.planets[1].bReady = true;
    SetMoveState(&b.planets[2], 1000, 1000, b.subspace);
    b.planets[2].bReady = true;
    SPlanet others[2] = {b.planets[1], b.planets[2]};
    Trials trialsB;
    HandlePlanAhead(0, b.param, trialsB.worlds);
    EXPECT_EQ(OrderOf(b.planets[0]), chosen);
    EXPECT_EQ(OrderOf(b.planets[1]), OrderOf(others[0])) << "the others' records are left alone";
    EXPECT_EQ(OrderOf(b.planets[2]), OrderOf(others[1]));

    // Asked again in the same world: the same order, and the world as it was.
    const std::string world = DescribeWorld(a.param);
    a.planets[0].nState = -1;
    HandlePlanAhead(0, a.param, trialsA.worlds);
    EXPECT_EQ(OrderOf(a.planets[0]), chosen);
    EXPECT_EQ(DescribeWorld(a.param), world);
    EXPECT_EQ(g_nSeed, 5);
    EXPECT_EQ(g_nStartPoint, 4242);
}

TEST(PlanAhead, NoTargetNoOrderAndADestroyedPlanetIsReady) {
    TestWorld w(60, 90);
    Hard(w, 1000, 1000, 0, 50000);
    SPlanet& other = w.AddPlanet(1100, 1000, 1);
    other.bDead = true;
    Trials trials;
    HandlePlanAhead(0, w.param, trials.worlds);
    EXPECT_EQ(w.planets[0].nState, -1);
    EXPECT_FALSE(w.planets[0].bReady) << "as the design's player: no target, no order, not ready";

    w.planets[0].bDead = true;
    other.bDead = false;
    HandlePlanAhead(0, w.param, trials.worlds);
    EXPECT_TRUE(w.planets[0].bReady);
    EXPECT_EQ(w.planets[0].nState, -1);
}

// Bounty: a circle in reach is worth more than anything else this turn.
TEST(PlanAhead, CollectsABountyCircleInReach) {
    for (int race : {0, 1, 2}) {
        TestWorld w(60, 90);
        g_nGameType = 1;
        Hard(w, 1000, 1000, race, 100000);
        w.AddPlanet(1500, 1500, 1);
        SNPC circle;
        circle.nType = 1;
        circle.fX = 1040;
        circle.fY = 990;
        circle.nTimer = 300;
        circle.nRange = 192;
        w.npcs.push_back(circle);
        Trials trials;
        HandlePlanAhead(0, w.param, trials.worlds);
        PlayPhase(w, race == 2 ? 100 : 0);
        EXPECT_EQ(w.planets[0].nScore, 3) << "race " << race << ", order " << OrderOf(w.planets[0]);
    }
}
