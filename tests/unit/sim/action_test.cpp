/*
 * Exercises the simulation's action phase one step at a time: firing orders (waves, bombs, probes,
 * bursts), economy orders, harvesting, upkeep of shields and destruction, and the movers for
 * bombs, NPCs and flashes. Each test builds a TestWorld, sets a planet's order fields (nState,
 * fOrderAngle, fOrderParam, fOrderCost), then calls one step such as FireOrders or Upkeep, or
 * Action for whole frames. It checks the world's vectors, chat lines and SoundProbe counts.
 * Several tests set the global turn, random seed, start point and game type directly, so results
 * depend on that shared state.
 */
#include <allegro.h>
#include <cmath>
#include <gtest/gtest.h>

#include "galaxy/random.h"
#include "game/chat.h"
#include "shared/assets.h"
#include "sim/action.h"
#include "sim/action_steps.h"
#include "sim/invariants.h"
#include "test_world.h"

namespace {

// A quarter turn as a float. Used as a wave's arc width, so that power spreads per radian, e.g.
// 12000 * 10 / kHalfPi is about 76394.
const float kHalfPi = 1.5707963f;

// Adds a planet at (1000, 1000) with an order state, wave power and reserve. In these tests race
// and state together pick the weapon: race 0 fires a wave (state 2 into subspace), race 1 a bomb,
// race 2 a probe (state 1) or a burst (state 2).
SPlanet& Firing(TestWorld& w, int race, int state, float power, int energy) {
    SPlanet& p = w.AddPlanet(1000, 1000, race);
    p.nState = state;
    p.fWavePower = power;
    p.nEnergy = energy;
    return p;
}

// Runs Action from the current frame up to and including frame `last`,
// checking the world after each frame.
void RunFrames(TestWorld& w, int last) {
    // Action advances the global turn and returns false after frame 99, when turn wraps back to 0.
    // The break below is what ends the loop in that case, since turn would otherwise never pass
    // `last`.
    while (turn <= last) {
        bool more = Action(w.param);
        std::string why;
        // A failed ASSERT returns from this helper only, which also stops the loop.
        ASSERT_TRUE(CheckWorldInvariants(w.param, &why)) << why;
        if (!more) break;
    }
}

}  // namespace

// The wave spends min(30000 power, 12000 reserve) = 12000, leaving 0. It resets the order to -1,
// plays one launch sound and leaves one flash of brush 0. Its front starts at radius 5.
TEST(ActionFire, WaveSpendsTheSmallerOfPowerAndReserve) {
    TestWorld w(0, 99);
    SPlanet& p = Firing(w, 0, 1, 30000.0f, 12000);
    p.fOrderAngle = 0.0f;
    p.fOrderParam = kHalfPi;
    SoundProbe launch(SND_WAVE_SPACE);
    FireOrders(w.param);
    EXPECT_EQ(p.nEnergy, 0);
    EXPECT_EQ(p.nState, -1);
    EXPECT_EQ(launch.Plays(), 1);
    ASSERT_EQ(w.particles.size(), 1u);
    EXPECT_EQ(w.BrushOf(w.particles.front()), 0);
    ASSERT_EQ(w.waves.size(), 1u);
    const SWave& wave = w.waves.front();
    EXPECT_EQ(wave.nPower, static_cast<int>(12000.0f * 10 / kHalfPi));
    EXPECT_EQ(wave.nRadius, 5);
    EXPECT_EQ(wave.nX, 1000);
    EXPECT_EQ(wave.nOwner, 0);
    EXPECT_FALSE(wave.bSubspace);
}

// Each case spends 20000 of a 50000 reserve, leaving 30000. Power is 20000 * 10 / width, about
// 127323 for a quarter turn, and each of the 10 strength samples is a tenth of that. The second
// case wraps from 6.0 through 0 to about 1.287, which is still a quarter turn wide. A zero width
// gives 0, and a width of one float step is clamped at INT_MAX, giving samples of INT_MAX / 10.
TEST(ActionFire, WaveStrengthPerRadianOfFront) {
    struct Case {
        float from, to;
        int power;
        float sample;
    } cases[] = {
        {0.0f, kHalfPi, 127323, 12732.0f},
        {6.0f, 6.0f + kHalfPi - 6.2831853f, 127323, 12732.0f},  // through angle 0
        {1.0f, 1.0f, 0, 0.0f},                                 // no width: no strength
        {1.0f, 1.0000001f, 2147483647, 214748364.0f},          // held at the int range
    };
    for (const Case& c : cases) {
        TestWorld w(0, 99);
        SPlanet& p = Firing(w, 0, 2, 20000.0f, 50000);
        p.fOrderAngle = c.from;
        p.fOrderParam = c.to;
        FireOrders(w.param);
        ASSERT_EQ(w.waves.size(), 1u);
        const SWave& wave = w.waves.front();
        EXPECT_NEAR(wave.nPower, c.power, 3) << c.from << ".." << c.to;
        ASSERT_EQ(wave.vfStrength.size(), 10u);
        for (float s : wave.vfStrength) EXPECT_NEAR(s, c.sample, 1.0f);
        EXPECT_TRUE(wave.bSubspace);
        EXPECT_EQ(p.nEnergy, 30000);
    }
}

// The zero-width wave removes itself after one frame without touching the planet in its path.
TEST(ActionFire, WaveOfNoWidthVanishesAfterItsFirstMoveHarmlessly) {
    TestWorld w(0, 99);
    SPlanet& p = Firing(w, 0, 1, 10000.0f, 10000);
    p.fOrderAngle = 0.3f;
    p.fOrderParam = 0.3f;
    // The one pixel the first front of an arc of width 0 at 0.3 rad covers.
    SPlanet& near = w.AddPlanet(1005, 1001);
    near.nShieldCharge = 1;
    // With a zero reserve the planet's shield cannot recharge, so a charge of 1 after the frame
    // shows the wave did not hit.
    near.nEnergy = 0;  // no recharge to blur the count
    Action(w.param);
    EXPECT_TRUE(w.waves.empty());
    EXPECT_EQ(w.planets[1].nShieldCharge, 1);
    EXPECT_FALSE(w.planets[1].bDead);
    // 10000 is spent on the empty wave, then the frame-0 harvest of one generator adds 250.
    EXPECT_EQ(w.planets[0].nEnergy, 250) << "the energy is spent all the same";
}

// The planet at (10, 10) comes first, so the firing planet is index 1. The bomb takes its range
// from fOrderParam and its heading from fOrderAngle. It spends 45000 of 50000, leaving 5000.
TEST(ActionFire, BombCarriesItsOrdersRangeAndHeading) {
    TestWorld w(0, 99);
    w.AddPlanet(10, 10);
    SPlanet& p = Firing(w, 1, 2, 45000.0f, 50000);
    p.fOrderAngle = 0.7f;
    p.fOrderParam = 1234.0f;
    SoundProbe launch(SND_BOMB_SUBSPACE);
    FireOrders(w.param);
    ASSERT_EQ(w.bombs.size(), 1u);
    const SBomb& b = w.bombs.front();
    EXPECT_EQ(b.nX, 1000);
    EXPECT_EQ(b.fRange, 1234.0f);
    EXPECT_EQ(b.fAngle, 0.7f);
    EXPECT_TRUE(b.bExplodes);
    EXPECT_TRUE(b.bSubspace);
    EXPECT_EQ(b.nPower, 45000);
    EXPECT_EQ(b.nOwner, 1);
    EXPECT_EQ(b.nDelay, 0);
    EXPECT_EQ(w.planets[1].nEnergy, 5000);
    EXPECT_EQ(w.BrushOf(w.particles.front()), 2);
    EXPECT_EQ(launch.Plays(), 1);
}

// The probe's range truncates 777.9 to 777. Its energy is the whole 90000 reserve, since the
// 100000 power exceeds it.
TEST(ActionFire, ProbeIsBornWithTheOrdersValues) {
    TestWorld w(0, 99);
    SPlanet& p = Firing(w, 2, 1, 100000.0f, 90000);
    p.fOrderAngle = -2.0f;
    p.fOrderParam = 777.9f;
    SoundProbe launch(SND_PROBE_LAUNCH);
    FireOrders(w.param);
    ASSERT_EQ(w.npcs.size(), 1u);
    const SNPC& probe = w.npcs.front();
    EXPECT_EQ(probe.nType, 0);
    EXPECT_EQ(probe.fX, 1000.0f);
    EXPECT_EQ(probe.fAngle, -2.0f);
    EXPECT_EQ(probe.nTimer, 30);
    EXPECT_EQ(probe.nRange, 777);
    EXPECT_EQ(probe.nEnergy, 90000);
    EXPECT_EQ(probe.nFireCount, 0);
    EXPECT_EQ(w.BrushOf(w.particles.front()), 4);
    EXPECT_EQ(launch.Plays(), 1);
}

// A burst spends its wave power once (25000 - 10000 = 15000). Each of its 50 fragments carries
// that power as both range and power. fOrderParam is the half-width of the fan around fOrderAngle:
// 1.0 ± 0.25.
TEST(ActionFire, BurstSendsFiftyFragmentsIntoSubspaceWithinTheFan) {
    TestWorld w(0, 99);
    SPlanet& p = Firing(w, 2, 2, 10000.0f, 25000);
    p.fOrderAngle = 1.0f;
    p.fOrderParam = 0.25f;
    // A fixed seed and start point make rande reproducible, so the loop below can replay the same
    // draws.
    g_nSeed = 5;
    g_nStartPoint = 999;
    FireOrders(w.param);
    ASSERT_EQ(w.bombs.size(), 50u);
    // Rewinding the start point replays the sequence. Each fragment draws twice, delay first and
    // angle second, and the loop must keep that order to match.
    g_nStartPoint = 999;
    for (const SBomb& f : w.bombs) {
        int delay = static_cast<int>(rande() * 20);
        float angle = static_cast<float>(((rande() * 200 - 100) / 100) * 0.25f + 1.0f);
        EXPECT_EQ(f.nDelay, delay);
        EXPECT_EQ(f.fAngle, angle);
        EXPECT_GE(f.fAngle, 0.75f);
        EXPECT_LE(f.fAngle, 1.25f);
        EXPECT_TRUE(f.bSubspace);
        EXPECT_FALSE(f.bExplodes);
        EXPECT_EQ(f.fRange, 10000.0f);
        EXPECT_EQ(f.nPower, 10000);
    }
    EXPECT_EQ(p.nEnergy, 15000);
}

// A dead planet with a fire order does not fire. State 3 is an economy order, which FireOrders
// leaves in place. State -1 means no order.
TEST(ActionFire, OnlyLivingPlanetsWithAFireOrderFire) {
    TestWorld w(0, 99);
    Firing(w, 1, 1, 10000.0f, 10000).bDead = true;
    Firing(w, 1, 3, 10000.0f, 10000);
    Firing(w, 1, -1, 10000.0f, 10000);
    FireOrders(w.param);
    EXPECT_TRUE(w.bombs.empty());
    EXPECT_TRUE(w.particles.empty());
    EXPECT_EQ(w.planets[1].nState, 3);
    EXPECT_EQ(w.planets[0].nEnergy, 10000);
}

// A move (state 0) pays fOrderCost even beyond the reserve (1000 - 3000 = -2000). It jumps to the
// target and leaves a flash at both ends. A generator (3) or shield (4) is built only when energy
// is at least the cost: 20000 against 20000 builds, 19999 lapses. A shield adds one to nShields
// and 1000 to the charge. The order resets to -1 whether or not it was carried out.
TEST(ActionEconomy, MovesAndBuildsInFrameFifty) {
    struct Case {
        const char* what;
        int state;
        float cost;
        int energy;
        int endEnergy, generators, shields, charge, x;
    } cases[] = {
        {"move", 0, 3000.0f, 10000, 7000, 1, 1, 800, 1500},
        {"move beyond the reserve", 0, 3000.0f, 1000, -2000, 1, 1, 800, 1500},
        {"generator", 3, 40000.0f, 45000, 5000, 2, 1, 800, 1000},
        {"generator lapses", 3, 40000.0f, 30000, 30000, 1, 1, 800, 1000},
        {"shield", 4, 20000.0f, 20000, 0, 1, 2, 1800, 1000},
        {"shield lapses", 4, 20000.0f, 19999, 19999, 1, 1, 800, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w(0, 99);
        SPlanet& p = w.AddPlanet(1000, 1000);
        p.nState = c.state;
        p.fOrderCost = c.cost;
        p.nEnergy = c.energy;
        p.nShieldCharge = 800;
        p.nTargetX = 1500;
        p.nTargetY = 1200;
        EconomyOrders(w.param);
        EXPECT_EQ(p.nState, -1);
        EXPECT_EQ(p.nEnergy, c.endEnergy);
        EXPECT_EQ(p.nGenerators, c.generators);
        EXPECT_EQ(p.nShields, c.shields);
        EXPECT_EQ(p.nShieldCharge, c.charge);
        EXPECT_EQ(p.nX, c.x);
        if (c.state == 0) {
            ASSERT_EQ(w.particles.size(), 2u);
            EXPECT_EQ(w.particles.front().nX, 1000);
            EXPECT_EQ(w.particles.back().nX, 1500);
            EXPECT_EQ(w.particles.back().nY, 1200);
        } else {
            EXPECT_TRUE(w.particles.empty());
        }
    }
}

// Both planets build, but the sound plays once, for the planet indexed by nLocalPlayer.
TEST(ActionEconomy, BuildSoundsAreTheLocalPlayersOnly) {
    TestWorld w(0, 99);
    for (int i = 0; i < 2; i++) {
        SPlanet& p = w.AddPlanet(100 + i, 100);
        p.nState = 3;
        p.fOrderCost = 20000.0f;
        p.nEnergy = 50000;
    }
    w.param.nLocalPlayer = 1;
    SoundProbe built(SND_GENERATOR_BUILT);
    EconomyOrders(w.param);
    EXPECT_EQ(built.Plays(), 1);
    EXPECT_EQ(w.planets[0].nGenerators, 2);
    EXPECT_EQ(w.planets[1].nGenerators, 2);
}

// A full phase is 100 frames, after which turn is 0 and gameTime is 100. Harvests fall at frames
// 0, 33, 66 and 99, at 250 per generator. The zero-cost generator ordered at turn 10 is built at
// frame 50, so totals go 250, 500, 1000, 1500.
TEST(ActionPhase, FiresAtZeroHarvestsFourTimesAndBuildsAtFifty) {
    TestWorld w(0, 99);
    SPlanet& p = Firing(w, 1, 1, 10000.0f, 10000);
    p.fOrderParam = 1000.0f;  // a bomb still in flight at the end of the phase
    p.nShieldCharge = 1000;
    std::vector<int> energy;
    bool more = true;
    int frames = 0;
    while (more) {
        // The order is placed after frame 0 has fired and before frame 50 builds.
        if (turn == 10) {
            w.planets[0].nState = 3;
            w.planets[0].fOrderCost = 0.0f;
        }
        more = Action(w.param);
        energy.push_back(w.planets[0].nEnergy);
        frames++;
        std::string why;
        ASSERT_TRUE(CheckWorldInvariants(w.param, &why)) << why;
    }
    EXPECT_EQ(frames, 100);
    EXPECT_EQ(turn, 0);
    EXPECT_EQ(w.gameTime, 100);
    // The shot spends the whole reserve before the frame-0 harvest, which on
    // an empty field is only the 250 of one generator.
    EXPECT_EQ(energy[0], 250);
    EXPECT_EQ(energy[32], 250);
    EXPECT_EQ(energy[33], 500);
    EXPECT_EQ(energy[65], 500);
    EXPECT_EQ(energy[66], 2 * 250 + 500) << "two generators from frame 50";
    EXPECT_EQ(energy[99], 250 + 250 + 500 + 500);
    EXPECT_EQ(w.planets[0].nGenerators, 2);
}

// On a field filled with 50 the harvest takes more than the 250 of one generator. It lowers the
// space under the planet's centre to 40.
TEST(ActionPhase, HarvestDrawsOnTheMatterUnderThePlanet) {
    TestWorld w(50, 99);
    SPlanet& p = w.AddPlanet(1000, 1000);
    p.nEnergy = 0;
    HarvestPlanets(w.param);
    EXPECT_GT(p.nEnergy, 250);
    EXPECT_GT(p.nHarvestable, 0);
    EXPECT_EQ(w.Space(1000, 1000), 40);
}

// A charge below 0 destroys the planet with one sound and one flash of brush 4. Self-hit writes
// the suicide line and costs the planet a point. A hit by planet 2 names it and gives it a point.
// -1 writes no line and scores nothing.
TEST(ActionUpkeep, DeathmatchDestroysAndNamesTheKiller) {
    struct Case {
        int lastHitBy;
        const char* line;  // null: no line
        int ownScore, killerScore;
    } cases[] = {
        {0, "P0 comitted suicide...", -1, 0},
        {2, "P0 was destroyed by P2", 0, 1},
        {-1, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        TestWorld w(0, 99);
        w.AddPlanet(100, 100);
        w.AddPlanet(200, 100);
        w.AddPlanet(300, 100);
        w.planets[0].nShieldCharge = -1;
        w.planets[0].nLastHitBy = c.lastHitBy;
        SoundProbe boom(SND_PLANET_DESTROYED);
        Upkeep(w.param);
        EXPECT_TRUE(w.planets[0].bDead);
        EXPECT_FALSE(w.planets[1].bDead);
        EXPECT_EQ(boom.Plays(), 1);
        ASSERT_EQ(w.particles.size(), 1u);
        EXPECT_EQ(w.BrushOf(w.particles.front()), 4);
        if (c.line) {
            ASSERT_EQ(g_sChatBuffer.size(), 1u);
            EXPECT_EQ(g_sChatBuffer[0], c.line);
        } else {
            EXPECT_TRUE(g_sChatBuffer.empty());
        }
        EXPECT_EQ(w.planets[0].nScore, c.ownScore);
        EXPECT_EQ(w.planets[2].nScore, c.killerScore);

        // Destroyed once: later frames leave it alone.
        Upkeep(w.param);
        EXPECT_EQ(boom.Plays(), 1);
    }
}

// Under game type 1 a negative charge is clamped to 0 instead of destroying the planet, and no
// line is written. The 500 reserve is below the recharge threshold, so the charge stays at exactly
// 0.
TEST(ActionUpkeep, BountyHoldsTheChargeAtZero) {
    TestWorld w(0, 99);
    g_nGameType = 1;
    SPlanet& p = w.AddPlanet(100, 100);
    p.nShieldCharge = -50;
    p.nLastHitBy = 0;
    p.nEnergy = 500;  // too poor to recharge
    Upkeep(w.param);
    EXPECT_FALSE(p.bDead);
    EXPECT_EQ(p.nShieldCharge, 0);
    EXPECT_TRUE(g_sChatBuffer.empty());
}

// A recharge costs 50 per shield and is paid only from a reserve above 1000 that stays at 1000 or
// more afterward. Otherwise the payment is returned, e.g. 1149 - 150 = 999 gets its 150 back. The
// charge is capped at 1000 per shield.
TEST(ActionUpkeep, ShieldRechargeKeepsAThousandInReserve) {
    struct Case {
        int shields, charge, energy;
        int endCharge, endEnergy;
    } cases[] = {
        {3, 1000, 1160, 1002, 1010},
        {3, 1000, 1149, 1000, 1149},  // 999 after paying: the 150 come back
        {1, 1000, 5000, 1000, 5000},  // full
        {1, 999, 5000, 1000, 4950},   // capped
        {2, 500, 1000, 500, 1000},    // 1000 is not above 1000
        {3, 2999, 9000, 3000, 8850},
    };
    for (const Case& c : cases) {
        TestWorld w(0, 99);
        SPlanet& p = w.AddPlanet(100, 100);
        p.nShields = c.shields;
        p.nShieldCharge = c.charge;
        p.nEnergy = c.energy;
        Upkeep(w.param);
        EXPECT_EQ(p.nShieldCharge, c.endCharge) << c.shields << " " << c.charge << " " << c.energy;
        EXPECT_EQ(p.nEnergy, c.endEnergy);
    }
}

// Upkeep clamps a negative reserve to 0.
TEST(ActionUpkeep, ReserveNeverEndsAFrameBelowZero) {
    TestWorld w(0, 99);
    SPlanet& p = w.AddPlanet(100, 100);
    p.nEnergy = -2000;
    Upkeep(w.param);
    EXPECT_EQ(p.nEnergy, 0);
}

// Under game type 1, frame 99 ends the phase and scatters one type-1 circle within 600 of each
// planet, with one flash each. The x check also accepts a distance of 2048 ± 600, for positions
// that wrap across the world's width. Game type 0 scatters none.
TEST(ActionPhase, BountyScattersOneCircleAroundEachPlanetAfterFrame99) {
    struct Case {
        int gameType;
        size_t circles;
    } cases[] = {{1, 4}, {0, 0}};
    for (const Case& c : cases) {
        TestWorld w(0, 99);
        g_nGameType = c.gameType;
        for (int i = 0; i < 4; i++) w.AddPlanet(300 + 400 * i, 1000);
        turn = 99;
        EXPECT_FALSE(Action(w.param));
        EXPECT_EQ(turn, 0);
        ASSERT_EQ(w.npcs.size(), c.circles);
        EXPECT_EQ(w.particles.size(), c.circles);
        int i = 0;
        for (const SNPC& circle : w.npcs) {
            EXPECT_EQ(circle.nType, 1);
            EXPECT_LE(std::fabs(circle.fY - 1000.0f), 600.0f);
            float dx = circle.fX - (300 + 400 * i);
            EXPECT_TRUE(std::fabs(dx) <= 600.0f || std::fabs(std::fabs(dx) - 2048.0f) <= 600.0f);
            i++;
        }
    }
}

TEST(ActionPhase, CirclesAgeAndScoreOnce) {
    // A circle collected in its 150th frame (the movers see 249) is worth 2.
    TestWorld w(0, 99);
    g_nGameType = 1;
    w.AddPlanet(100, 100);
    SNPC circle;
    circle.nType = 1;
    circle.fX = 500.0f;
    circle.fY = 100.0f;
    circle.nTimer = 100;
    circle.nRange = 192;
    w.npcs.push_back(circle);
    // One pixel a frame from x 327: 24 from the centre after frame 149, 23
    // after frame 150, when the circle has grown to a reach of 24.
    SBomb shot;
    shot.nX = 327;
    shot.nY = 100;
    shot.fRange = 100000.0f;
    shot.nPower = 10;
    w.bombs.push_back(shot);
    // These 149 frames cross the phase end at frame 100. The circle's timer runs from 100 to 249.
    for (int frame = 1; frame <= 149; frame++) {
        Action(w.param);
        // Keep only our circle: the phase's end scatters new ones.
        if (turn == 0) w.npcs.resize(1);
    }
    EXPECT_EQ(w.planets[0].nScore, 0);
    EXPECT_EQ(w.npcs.front().nTimer, 249);
    Action(w.param);
    EXPECT_EQ(w.planets[0].nScore, 2);
    EXPECT_TRUE(w.npcs.empty()) << "removed in the frame of its collection";
}

// Range 3 goes below 0 after the bomb's first one-pixel step to x 701. It bursts into 50 fragments
// of 45000 / 15 = 3000 power. They replace the bomb and move within the same MoveBombs call.
TEST(ActionBombs, FragmentsOfABurstMoveInTheSamePass) {
    TestWorld w(0, 99);
    w.AddPlanet(1000, 1000);
    SBomb bomb;
    bomb.nX = 700;
    bomb.nY = 1000;
    bomb.fAngle = 0.0f;
    bomb.fRange = 3.0f;  // below 0 after its first step
    bomb.bExplodes = true;
    bomb.nPower = 45000;
    w.bombs.push_back(bomb);
    g_nSeed = 2;
    g_nStartPoint = 77;
    SoundProbe boom(SND_BOMB_EXPLODE);
    MoveBombs(w.param);
    EXPECT_EQ(boom.Plays(), 1);
    ASSERT_EQ(w.bombs.size(), 50u);
    ASSERT_EQ(w.particles.size(), 1u);
    EXPECT_EQ(w.BrushOf(w.particles.front()), 2);
    EXPECT_EQ(w.particles.front().nX, 701);
    g_nStartPoint = 77;
    // Replays the burst's draws: the delay, then the angle, which is discarded here.
    for (const SBomb& f : w.bombs) {
        int delay = static_cast<int>(rande() * 20);
        rande();
        EXPECT_EQ(f.nX, 701);
        EXPECT_EQ(f.nPower, 3000);
        EXPECT_EQ(f.nOwner, 0);
        EXPECT_FALSE(f.bSubspace);
        // Moved once already: a step taken, or one frame of waiting spent.
        if (delay == 0)
            EXPECT_EQ(f.nDistance, 1);
        else
            EXPECT_EQ(f.nDelay, delay - 1);
    }
}

// Range 37 * 5 + 1 = 186 loses 5 a step and goes negative on step 38. Adding the launch point
// before truncating would give trunc(469.56) = 469, not 470.
TEST(ActionBombs, BurstPointTruncatesTheStepBeforeAddingTheLaunchPoint) {
    // After 38 steps along 2.5 rad from (500, 600): 500 + trunc(-30.45) = 470.
    TestWorld w(0, 99);
    SBomb bomb;
    bomb.nX = 500;
    bomb.nY = 600;
    bomb.fAngle = 2.5f;
    bomb.fRange = 37 * 5 + 1.0f;
    bomb.bExplodes = true;
    bomb.nPower = 100;
    bomb.nOwner = 0;
    w.AddPlanet(10, 10);
    w.bombs.push_back(bomb);
    // The loop stops when the front entry is no longer an exploding bomb, which is once the
    // burst's fragments have replaced it.
    for (int i = 0; i < 38 && !w.bombs.empty() && w.bombs.front().bExplodes; i++) MoveBombs(w.param);
    ASSERT_EQ(w.particles.size(), 1u);
    EXPECT_EQ(w.particles.front().nX, 500 + static_cast<int>(cosf(2.5f) * 38));
    EXPECT_EQ(w.particles.front().nX, 470);
    EXPECT_EQ(w.particles.front().nY, 600 + static_cast<int>(sinf(2.5f) * 38));
}

// The probe fires and ends in the same pass. It is removed with one sound and a brush-0 flash at
// its position. Its shot keeps nDistance 0: unlike burst fragments, it does not move until the
// next frame.
TEST(ActionNPCs, EndedNPCLeavesAFlashAndShotsWaitForTheNextFrame) {
    TestWorld w(0, 99);
    w.AddPlanet(100, 100);
    w.AddPlanet(300, 100);
    SNPC probe;
    probe.fX = 150.0f;
    probe.fY = 120.0f;
    probe.nType = 0;
    probe.nTimer = 30;
    probe.nFireCount = 30;  // shoots in this frame
    probe.nRange = 1;       // and ends in it
    probe.nEnergy = 1000;
    w.npcs.push_back(probe);
    SoundProbe gone(SND_NPC_GONE);
    MoveNPCs(w.param);
    EXPECT_TRUE(w.npcs.empty());
    EXPECT_EQ(gone.Plays(), 1);
    ASSERT_EQ(w.particles.size(), 1u);
    EXPECT_EQ(w.BrushOf(w.particles.front()), 0);
    EXPECT_EQ(w.particles.front().nX, 150);
    ASSERT_EQ(w.bombs.size(), 1u);
    EXPECT_EQ(w.bombs.front().nDistance, 0);
}

// Each flash loses one life and is removed once below zero: 10 becomes 9, 0 becomes -1 and is
// removed, 1 becomes 0 and is kept.
TEST(ActionFlashes, AgeAndGoBelowZero) {
    TestWorld w(0, 99);
    for (int life : {10, 0, 1}) {
        SParticle flash;
        flash.nLife = life;
        w.particles.push_back(flash);
    }
    AgeFlashes(w.param);
    ASSERT_EQ(w.particles.size(), 2u);
    EXPECT_EQ(w.particles.front().nLife, 9);
    EXPECT_EQ(w.particles.back().nLife, 0);
}

// Upkeep runs after the bombs within a frame, so a fragment's hit and the destruction it causes
// fall in the same frame. The kill is credited to the fragment's owner, planet 0.
TEST(ActionPhase, DestructionComesAfterTheHitsOfTheSameFrame) {
    // A fragment that drains the shield is followed by the destruction line
    // in the same frame, naming the fragment's owner.
    TestWorld w(0, 99);
    w.AddPlanet(1000, 1000).sName = "Vega";
    SPlanet& victim = w.AddPlanet(101, 100);
    victim.sName = "Rigel";
    victim.nShieldCharge = 10;
    SBomb fragment;
    fragment.nX = 100;
    fragment.nY = 100;
    fragment.fRange = 5005.0f;
    fragment.nPower = 2000;
    fragment.nOwner = 0;
    w.bombs.push_back(fragment);
    // Starting at turn 1 runs a single frame that has neither frame 0's firing and harvest nor
    // frame 50's building.
    turn = 1;
    RunFrames(w, 1);
    EXPECT_TRUE(w.planets[1].bDead);
    ASSERT_EQ(g_sChatBuffer.size(), 1u);
    EXPECT_EQ(g_sChatBuffer[0], "Rigel was destroyed by Vega");
    EXPECT_EQ(w.planets[0].nScore, 1);
}
