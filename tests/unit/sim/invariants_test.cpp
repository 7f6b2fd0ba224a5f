/*
 * Checks CheckWorldInvariants in two ways. First, a small hand-built world is spoiled one field at
 * a time. Second, the world is checked after every Action frame while computer players choose
 * orders through HandleAI on a large patterned field. The checker reports a fault by returning
 * false and writing a reason into the string it is given.
 */
#include <allegro.h>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

#include "ai/decisions.h"
#include "ai/roster.h"
#include "galaxy/random.h"
#include "sim/action.h"
#include "sim/invariants.h"
#include "test_world.h"

TEST(WorldInvariants, CheckerNamesEachKindOfFault) {
    struct Case {
        const char* what;
        std::function<void(TestWorld&)> spoil;
    } cases[] = {
        {"negative energy", [](TestWorld& w) { w.planets[1].nEnergy = -1; }},
        {"charge above cap", [](TestWorld& w) { w.planets[0].nShieldCharge = 1001; }},
        {"attacker out of range", [](TestWorld& w) { w.planets[0].nLastHitBy = 2; }},
        {"attacker below -1", [](TestWorld& w) { w.planets[0].nLastHitBy = -2; }},
        {"order state 5", [](TestWorld& w) { w.planets[0].nState = 5; }},
        {"order state -2", [](TestWorld& w) { w.planets[0].nState = -2; }},
        {"NaN order angle", [](TestWorld& w) { w.planets[0].fOrderAngle = std::nanf(""); }},
        {"infinite wave power",
         [](TestWorld& w) { w.planets[1].fWavePower = std::numeric_limits<float>::infinity(); }},
        {"wave owner", [](TestWorld& w) { w.waves.back().nOwner = 7; }},
        {"NaN wave sample", [](TestWorld& w) { w.waves.back().vfStrength[3] = std::nanf(""); }},
        {"bomb owner", [](TestWorld& w) { w.bombs.back().nOwner = -1; }},
        {"infinite bomb range",
         [](TestWorld& w) { w.bombs.back().fRange = -std::numeric_limits<float>::infinity(); }},
        {"probe owner", [](TestWorld& w) { w.npcs.back().nOwner = 2; }},
        {"NaN probe position", [](TestWorld& w) { w.npcs.back().fY = std::nanf(""); }},
    };
    // Each case starts from a fresh world that must pass. The first planet is dead with negative
    // energy, and the second was last hit by planet 0. The world also holds a ten-sample wave of
    // planet 1, a default bomb and a default probe. Only the spoiled field differs, so each
    // failure comes from that one rule.
    for (const Case& c : cases) {
        TestWorld w(0, 99);
        w.AddPlanet(10, 10);
        w.AddPlanet(20, 20).nLastHitBy = 0;
        w.planets[0].bDead = true;
        w.planets[0].nEnergy = -5;  // a destroyed planet's reserve does not count
        SWave wave;
        wave.nOwner = 1;
        wave.vfStrength.assign(10, 5.0f);
        w.waves.push_back(wave);
        w.bombs.push_back(SBomb());
        w.npcs.push_back(SNPC());
        std::string why;
        ASSERT_TRUE(CheckWorldInvariants(w.param, &why)) << why;
        c.spoil(w);
        // The reason is cleared so that the non-empty check below sees only what the spoiled world
        // produced.
        why.clear();
        EXPECT_FALSE(CheckWorldInvariants(w.param, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

// Computer players fight several phases on a varied field; after every
// action frame the world must hold together.
TEST(WorldInvariants, HoldThroughComputerPlayedPhases) {
    for (int gameType : {0, 1}) {
        SCOPED_TRACE(gameType == 0 ? "Deathmatch" : "Bounty");
        TestWorld w(0, 0);
        for (int y = 0; y < WORLD_SIZE; y++) {
            for (int x = 0; x < WORLD_SIZE; x++) {
                // Space repeats 0 to 99 in diagonal stripes, and subspace repeats 60 to 99 in
                // 16-pixel squares. Fragments and waves therefore cross many different values.
                w.space->line[y][x] = static_cast<unsigned char>((x * 7 + y * 3) % 100);
                w.subspace->line[y][x] = static_cast<unsigned char>(60 + (x / 16 + y / 16) % 40);
            }
        }
        g_nGameType = gameType;
        g_sAISayings.clear();
        // The fixed seed makes HandleAI's choices and the g_nSeed and g_nStartPoint draws the same
        // on every run.
        srand(4242);
        // Most within striking range of each other, two at the world's corner
        // where fragments fly off the field.
        const int spots[8][2] = {{900, 900},  {1100, 900}, {1000, 1100}, {1000, 1000},
                                 {1010, 1000}, {850, 1150}, {5, 2040},   {60, 2000}};
        for (int i = 0; i < 8; i++) {
            SPlanet& p = w.AddPlanet(spots[i][0], spots[i][1], i % 3);
            p.bAI = true;
            p.nEnergy = 40000 + 10000 * i;
        }
        size_t launched = 0;
        for (int phase = 0; phase < 6; phase++) {
            for (SPlanet& p : w.planets) HandleAI(&p, &w.npcs, &w.planets, w.subspace);
            for (const SPlanet& p : w.planets) launched += p.nState == 1 || p.nState == 2;
            g_nSeed = rand() % 20;
            g_nStartPoint = rand();
            for (int frame = 0; frame < 100; frame++) {
                bool more = Action(w.param);
                std::string why;
                ASSERT_TRUE(CheckWorldInvariants(w.param, &why)) << "phase " << phase << " frame " << frame << ": " << why;
                // Action returns true for frames 0 to 98 and false on frame 99, so each phase ends
                // exactly after its 100 frames.
                ASSERT_EQ(more, frame < 99);
            }
        }
        EXPECT_GT(launched, 0u) << "the scene must see fire, not only building";
        if (gameType == 1) {
            // In Bounty no planet may be destroyed in any of the six phases.
            for (const SPlanet& p : w.planets) EXPECT_FALSE(p.bDead);
        }
    }
}
