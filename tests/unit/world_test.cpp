/*
 * Checks the default values of the planet, NPC, particle and wave records, that a copied planet
 * keeps its own name and score, and that clip returns the smaller of its two arguments.
 */
#include <gtest/gtest.h>

#include "shared/world.h"

TEST(WorldRecords, DefaultsMatchTheRules) {
    SPlanet p;
    EXPECT_EQ(p.nState, -1);
    EXPECT_EQ(p.nGenerators, 1);
    EXPECT_EQ(p.nShields, 1);
    EXPECT_EQ(p.fWavePower, 10000.0f);
    EXPECT_EQ(p.nEnergy, 10000);
    EXPECT_EQ(p.nShieldCharge, 1000);
    EXPECT_EQ(p.sName, "Bot");
    EXPECT_EQ(p.nLastHitBy, -1);
    EXPECT_FALSE(p.bDead);
    EXPECT_FALSE(p.bAI);

    SNPC n;
    EXPECT_EQ(n.fX, 0.0f);
    EXPECT_EQ(n.nTimer, 0);
    SParticle s;
    EXPECT_EQ(s.nLife, 0);
    EXPECT_TRUE(SWave().vfStrength.empty());
}

TEST(WorldRecords, PlanetCopiesEveryFieldAndTheName) {
    SPlanet a;
    a.sName = "Vega";
    a.nScore = 3;
    SPlanet b = a;
    // Changing the source's name after the copy shows that b holds its own characters rather than
    // sharing a's.
    a.sName[0] = 'X';
    EXPECT_EQ(b.sName, "Vega");
    EXPECT_EQ(b.nScore, 3);
}

TEST(WorldRecords, ClipPicksTheSmaller) {
    EXPECT_EQ(clip(3, 4), 3);
    EXPECT_EQ(clip(7, 4), 4);
}
