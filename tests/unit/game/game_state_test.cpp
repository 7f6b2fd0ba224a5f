/*
 * Tests the game-state rules that act on SGameState together with the globals g_nGameType,
 * g_nMaxPoints, g_nChatSize and g_sChatBuffer. The tests cover victory detection and the local
 * verdict, readiness of living planets, the start of an action phase, clamping of the view and of
 * the chat scroll, and aging of particles. Tests that change a global reset it before they return,
 * so later tests see the defaults.
 */
#include <allegro.h>
#include <gtest/gtest.h>

#include "game/chat.h"
#include "game/game_state.h"

namespace {

// Planet 0 is the local player: it wins only while alive, or in bounty only by its own score.
struct VictoryCase {
    int gameType;
    bool dead[3];
    int scores[3];
    bool over;
    bool localWon;
};

TEST(GameState, VictoryTestAndVerdict) {
    const VictoryCase cases[] = {
        // Deathmatch: over when every opponent is destroyed...
        {0, {false, true, true}, {0, 0, 0}, true, true},
        {0, {false, false, true}, {0, 0, 0}, false, true},
        // ...or when any planet reaches the limit, the local one winning while alive.
        {0, {false, false, false}, {0, 5, 0}, true, true},
        {0, {true, false, false}, {0, 0, 0}, false, false},
        // Bounty: only the score limit ends it, and only the local score wins.
        {1, {false, false, false}, {4, 4, 4}, false, false},
        {1, {false, false, false}, {0, 0, 5}, true, false},
        {1, {false, false, false}, {6, 0, 0}, true, true},
    };
    // The score limit is 5. A score of 4 stays below it, while 5 and 6 reach it.
    g_nMaxPoints = 5;
    for (const VictoryCase& c : cases) {
        SGameState game;
        game.vPlanets.resize(3);
        for (int i = 0; i < 3; i++) {
            game.vPlanets[i].bDead = c.dead[i];
            game.vPlanets[i].nScore = c.scores[i];
        }
        g_nGameType = c.gameType;
        VictoryTest(&game);
        // Subtracting the array start from the case address gives the case's index for the failure
        // message.
        EXPECT_EQ(game.bGameOver, c.over) << "case " << (&c - cases);
        EXPECT_EQ(LocalPlayerWon(game), c.localWon) << "case " << (&c - cases);
    }
    g_nGameType = 0;
}

TEST(GameState, ReadinessCountsLivingPlanetsOnly) {
    SGameState game;
    game.vPlanets.resize(3);
    // Freshly resized planets are not ready, so the result is false.
    EXPECT_FALSE(AllLivingReady(game));
    game.vPlanets[0].bReady = true;
    game.vPlanets[1].bReady = true;
    game.vPlanets[2].bDead = true;
    EXPECT_TRUE(AllLivingReady(game));
    EXPECT_EQ(CountLivingPlanets(game), 2);
    for (SPlanet& p : game.vPlanets) p.bDead = true;
    EXPECT_FALSE(AllLivingReady(game));  // nobody left to play a phase

    game.vPlanets[0].bDead = false;
    // Starting the action phase sets bActionPhase to 1 and clears the ready flag of the living
    // planet.
    StartActionPhase(&game, MakeTurnRecord(&game));
    EXPECT_EQ(game.bActionPhase, 1);
    EXPECT_FALSE(game.vPlanets[0].bReady);
}

TEST(GameState, ViewStaysInsideTheWorld) {
    SGameState game;
    struct Case {
        int x, y, wantX, wantY;
    } cases[] = {{-30, -1, 0, 0}, {2000, 1900, 1248, 1448}, {500, 600, 500, 600}};
    for (const Case& c : cases) {
        game.nViewX = c.x;
        game.nViewY = c.y;
        ClampView(&game, 800, 600);
        EXPECT_EQ(game.nViewX, c.wantX);
        EXPECT_EQ(game.nViewY, c.wantY);
    }
}

TEST(GameState, ChatScrollIsClampedToTheHiddenLines) {
    SGameState game;
    ClearChat();
    // The lines are pushed straight into the buffer, without PutInChat or its sound.
    for (int i = 0; i < 12; i++) g_sChatBuffer.push_back("line");
    struct Case {
        int chatSize, scroll, want;
    } cases[] = {{0, 5, 2}, {0, -1, 0}, {1, 9, 7}, {3, 40, 12}, {2, 3, 3}};
    for (const Case& c : cases) {
        g_nChatSize = c.chatSize;
        game.nChatScroll = c.scroll;
        ClampChatScroll(&game);
        EXPECT_EQ(game.nChatScroll, c.want) << c.chatSize << " " << c.scroll;
    }
    g_nChatSize = 0;
    ClearChat();
}

TEST(GameState, ParticlesAgeAndVanish) {
    SGameState game;
    game.lParticles.resize(2);
    // A particle with life 0 is removed, while one with life 3 ages to 2.
    game.lParticles.front().nLife = 0;
    game.lParticles.back().nLife = 3;
    AgeParticles(&game);
    ASSERT_EQ(game.lParticles.size(), 1u);
    EXPECT_EQ(game.lParticles.front().nLife, 2);
}

}  // namespace
