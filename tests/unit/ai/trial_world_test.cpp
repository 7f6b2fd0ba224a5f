#include "ai/trial_world.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <thread>

#include "../sim/test_world.h"
#include "galaxy/random.h"
#include "game/chat.h"
#include "shared/assets.h"
#include "sim/action.h"
#include "sim/planet.h"
#include "world_description.h"

namespace {

// Four planets, one of each weapon in flight after a first phase, and
// orders for the next phase that destroy planet 1 (a chat line) with hits
// on the way (sounds).
void BusyWorld(TestWorld& w) {
    SPlanet& a = w.AddPlanet(1000, 1000, 0);
    SPlanet& b = w.AddPlanet(1040, 1000, 1);
    SPlanet& c = w.AddPlanet(900, 1100, 2);
    SPlanet& d = w.AddPlanet(1100, 1120, 1);
    for (SPlanet* p : {&a, &b, &c, &d}) {
        p->nEnergy = 200000;
        p->fWavePower = 60000;
    }
    SetBombState(&d, 900, 1000, false, w.subspace);
    SetPodState(&c, 1200, 900, w.subspace);
    SetIniWaveState(&b, 600, 600, true);
    SetWaveState(&b, 0.3f);
    for (int f = 0; f < 100; f++) Action(w.param);
    SetIniWaveState(&a, b.nX, b.nY, false);
    SetWaveState(&a, 0.02f);
    b.nShieldCharge = 40;
    SetMoveState(&c, 850, 1150, w.subspace);
    SetGeneratorState(&d);
    g_nSeed = 3;
    g_nStartPoint = 777;
    g_nTeleportTempVar = 11;
    g_nTeleportTempX = 12;
    g_nTeleportTempY = 13;
}

}  // namespace

TEST(TrialWorld, TrialsLeaveTheRealWorldAndTheGlobalsAsTheyWere) {
    for (int gameType : {0, 1}) {
        TestWorld w(60, 90);
        BusyWorld(w);
        g_nGameType = gameType;
        SoundProbe hits(SND_HIT);
        size_t chatLines = g_sChatBuffer.size();
        const std::string before = DescribeWorld(w.param);

        STrialWorld trials;
        BeginTrials(&trials, w.param);
        EXPECT_EQ(DescribeWorld(trials.param), before) << "the trial world starts as the real one";
        for (int round = 0; round < 2; round++) {
            PlayTrialFrames(&trials, 60);
            PlayTrialFrames(&trials, 140);
            EXPECT_NE(DescribeWorld(trials.param), before);
            if (gameType == 0) {
                EXPECT_TRUE(trials.state.vPlanets[1].bDead) << "the trial destroyed planet 1";
            }
            ResetTrial(&trials);
            EXPECT_EQ(DescribeWorld(trials.param), before) << "round " << round;
        }
        EXPECT_EQ(DescribeWorld(w.param), before);
        EXPECT_EQ(turn, 0);
        EXPECT_EQ(g_nSeed, 3);
        EXPECT_EQ(g_nStartPoint, 777);
        EXPECT_EQ(g_nTeleportTempVar, 11);
        EXPECT_EQ(g_nTeleportTempX, 12);
        EXPECT_EQ(g_nTeleportTempY, 13);
        EXPECT_EQ(g_sChatBuffer.size(), chatLines) << "trials say nothing";
        EXPECT_EQ(hits.Plays(), 0) << "trials are not heard";
        FreeTrialWorld(&trials);
    }
}

// A trial is the real simulation: the same frames on the real world give
// the same world, whether the trial ran on this thread or another, and a
// trial world begun again after the real world moved on follows it.
TEST(TrialWorld, ATrialPlaysWhatTheRealSimulationPlays) {
    TestWorld w(60, 90);
    BusyWorld(w);
    STrialWorld trials[2];
    for (int phase = 0; phase < 2; phase++) {
        BeginTrials(&trials[0], w.param);
        BeginTrials(&trials[1], w.param);
        PlayTrialFrames(&trials[0], 100);
        std::thread other([&trials] { PlayTrialFrames(&trials[1], 100); });
        other.join();
        // The real world's frames, from the same frame count and sequence.
        for (int f = 0; f < 100; f++) Action(w.param);
        const std::string real = DescribeWorld(w.param);
        EXPECT_EQ(DescribeWorld(trials[0].param), real) << "phase " << phase;
        EXPECT_EQ(DescribeWorld(trials[1].param), real) << "phase " << phase << ", on another thread";
        // Orders for the next phase.
        SetIniWaveState(&w.planets[0], 1200, 1300, false);
        SetWaveState(&w.planets[0], 0.4f);
    }
    for (STrialWorld& t : trials) FreeTrialWorld(&t);
}

// Coming back to a checkpoint and playing on gives what playing on from it
// gave, as often as asked; a reset after it gives the real world again.
TEST(TrialWorld, ACheckpointIsComeBackTo) {
    TestWorld w(60, 90);
    BusyWorld(w);
    const std::string real = DescribeWorld(w.param);
    STrialWorld trials;
    BeginTrials(&trials, w.param);
    PlayTrialFrames(&trials, 50);
    STrialCheckpoint checkpoint;
    SaveCheckpoint(trials, &checkpoint);
    const std::string atCheckpoint = DescribeWorld(trials.param);
    PlayTrialFrames(&trials, 150);
    const std::string onward = DescribeWorld(trials.param);
    for (int round = 0; round < 2; round++) {
        RestoreCheckpoint(&trials, checkpoint);
        EXPECT_EQ(DescribeWorld(trials.param), atCheckpoint) << "round " << round;
        PlayTrialFrames(&trials, 150);
        EXPECT_EQ(DescribeWorld(trials.param), onward) << "round " << round;
    }
    // Back after a reset, and after a reset and a short trial that wrote
    // only some of the blocks the checkpoint had.
    ResetTrial(&trials);
    RestoreCheckpoint(&trials, checkpoint);
    EXPECT_EQ(DescribeWorld(trials.param), atCheckpoint);
    ResetTrial(&trials);
    SetShieldState(&trials.state.vPlanets[2]);
    PlayTrialFrames(&trials, 1);
    RestoreCheckpoint(&trials, checkpoint);
    EXPECT_EQ(DescribeWorld(trials.param), atCheckpoint);
    // A different order from the checkpoint on, then back again.
    RestoreCheckpoint(&trials, checkpoint);
    SetMoveState(&trials.state.vPlanets[0], 1300, 1300, trials.pSubspace);
    PlayTrialFrames(&trials, 150);
    EXPECT_NE(DescribeWorld(trials.param), onward);
    RestoreCheckpoint(&trials, checkpoint);
    PlayTrialFrames(&trials, 150);
    EXPECT_EQ(DescribeWorld(trials.param), onward);
    ResetTrial(&trials);
    EXPECT_EQ(DescribeWorld(trials.param), real);
    EXPECT_EQ(DescribeWorld(w.param), real);
    FreeTrialWorld(&trials);
}
