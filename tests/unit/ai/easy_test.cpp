#include "ai/easy.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "../sim/test_world.h"
#include "ai/decisions.h"
#include "sim/planet.h"

// Over many turns near an enemy the Easy player still moves, builds and
// strikes; its strikes carry about a quarter of its energy and its aim is
// off by no more than the aim error (and is off at all, now and then).
TEST(EasyPlayer, MovesBuildsAndStrikesWithItsHandicaps) {
    TestWorld w(60, 90);
    w.AddPlanet(1000, 1000, 0);
    w.AddPlanet(1040, 1000, 1);
    int moves = 0, builds = 0, strikes = 0, offTarget = 0;
    for (unsigned seed = 0; seed < 300; seed++) {
        srand(seed);
        SPlanet& p = w.planets[0];
        p.nState = -1;
        p.bReady = false;
        p.nEnergy = 80000;
        p.nHarvestable = 1000000;
        p.fWavePower = 10000 + 10000.0f * (seed % 12);  // left high by earlier strikes, or not
        HandleEasyAI(&p, &w.npcs, &w.planets, w.subspace);
        ASSERT_TRUE(p.bReady);
        if (p.nState == 0) moves++;
        if (p.nState == 3 || p.nState == 4) builds++;
        if (p.nState != 1 && p.nState != 2) continue;
        strikes++;
        if (p.nState == 1) {
            EXPECT_LE(GetWavePower(&p), 80000 / EASY_STRIKE_SHARE + 10000) << "seed " << seed;
        }
        // Waves keep their aim in the arc, the others in the heading.
        float aim = p.nRace == 0 ? atan2f(static_cast<float>(p.nTargetY - 1000), static_cast<float>(p.nTargetX - 1000))
                                 : p.fOrderAngle;
        EXPECT_LE(std::fabs(aim), EASY_AIM_ERROR + 0.05f) << "seed " << seed;
        if (std::fabs(aim) > 0.1f) offTarget++;
    }
    EXPECT_GT(moves, 30);
    EXPECT_GT(builds, 5);
    EXPECT_GT(strikes, 20);
    EXPECT_GT(offTarget, strikes / 3);
}
