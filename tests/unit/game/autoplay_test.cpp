/*
 * Checks that automatic games are deterministic and that the simulation's output has not drifted.
 * PlayAutoGame runs a whole game from SAutoplayOptions, passes each trace line to a callback and
 * fills an SAutoplayResult. Play gathers those lines into one string, so two runs, or a run and
 * the golden file, compare as plain text. Each test holds an 800 by 600 page and an InDataDir for
 * its whole length, and the mission paths used are relative.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/autoplay.h"
#include "gfx/page.h"
#include "input_script.h"
#include "test_dirs.h"

namespace {

std::string Play(const SAutoplayOptions& options, SAutoplayResult* result) {
    std::string trace;
    // EXPECT rather than ASSERT: a failed game is reported with its error, yet the partial trace
    // is still returned for comparison.
    EXPECT_TRUE(PlayAutoGame(options, [&trace](const std::string& line) { trace += line + "\n"; }, result))
        << result->sError;
    return trace;
}

// The one configuration whose trace is kept in the golden file; changing any field here changes
// the expected trace.
SAutoplayOptions GoldenGame() {
    SAutoplayOptions options;
    options.sMissionFile = "missions/open_field.mis";
    options.nBots = 3;
    options.nTurns = 25;
    options.nSeed = 42;
    options.vRaces = {0, 1, 2, 0};
    return options;
}

TEST(Autoplay, SameArgumentsGiveTheSameGameAndTheGoldenTrace) {
    ScopedPage loadingScreen(800, 600);
    InDataDir data;
    SAutoplayResult first;
    SAutoplayResult second;
    std::string a = Play(GoldenGame(), &first);
    std::string b = Play(GoldenGame(), &second);
    EXPECT_EQ(a, b);
    EXPECT_EQ(first.nFrames, second.nFrames);
    EXPECT_EQ(first.nInvariantFaults, 0) << first.sFirstFault;
    EXPECT_EQ(first.nTurns, 25);

    // Any change to what the simulation computes shows up here as a diff that
    // its commit must explain. To accept a change on purpose, run the tests
    // with STARMATTER_UPDATE_GOLDEN=1 and commit the new file.
    const std::string golden = STARMATTER_SOURCE_DIR "/tests/fixtures/golden/autoplay_open_field.txt";
    // With the variable set, the current trace overwrites the golden file, so the comparison below
    // then passes against what was just written.
    if (std::getenv("STARMATTER_UPDATE_GOLDEN")) {
        std::ofstream(golden) << a;
    }
    std::ifstream in(golden);
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(a, expected.str()) << "the simulation's results changed (golden: " << golden << ")";
}

// Every planet at the design's level, named or not: the same game.
TEST(Autoplay, AllNormalLevelsGiveTheGoldenTrace) {
    ScopedPage loadingScreen(800, 600);
    InDataDir data;
    SAutoplayOptions options = GoldenGame();
    // Level 1 for every planet must reproduce the golden trace exactly, so it plays the same as
    // leaving the levels unset.
    options.vLevels = {1, 1, 1, 1};
    SAutoplayResult result;
    std::string trace = Play(options, &result);
    std::ifstream in(STARMATTER_SOURCE_DIR "/tests/fixtures/golden/autoplay_open_field.txt");
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(trace, expected.str());
    EXPECT_EQ(result.vLevels, std::vector<int>({1, 1, 1, 1}));
}

// Easy and Hard players give repeatable games too: Hard's thinking on two
// threads draws nothing but the game's own numbers.
TEST(Autoplay, GamesWithEasyAndHardPlayersRepeat) {
    ScopedPage loadingScreen(800, 600);
    InDataDir data;
    SAutoplayOptions options;
    options.sMissionFile = "missions/twin_suns.mis";
    options.nBots = 2;
    options.nTurns = 30;
    options.nSeed = 9;
    options.vRaces = {2, 1, 0};
    // Only two levels are given for three races; the result shows the third planet filled in with
    // level 1.
    options.vLevels = {2, 0};
    SAutoplayResult first;
    SAutoplayResult second;
    std::string a = Play(options, &first);
    std::string b = Play(options, &second);
    EXPECT_EQ(a, b);
    EXPECT_EQ(first.vLevels, std::vector<int>({2, 0, 1})) << "a planet not named plays at Normal";
    EXPECT_EQ(first.nInvariantFaults, 0) << first.sFirstFault;
}

TEST(Autoplay, AnotherSeedGivesAnotherGame) {
    ScopedPage loadingScreen(800, 600);
    InDataDir data;
    SAutoplayOptions options = GoldenGame();
    // Eight turns are enough for seeds 42 and 43 to produce different traces.
    options.nTurns = 8;
    SAutoplayResult r1;
    SAutoplayResult r2;
    std::string a = Play(options, &r1);
    options.nSeed = 43;
    std::string b = Play(options, &r2);
    EXPECT_NE(a, b);
}

TEST(Autoplay, AGameRunsToItsEnd) {
    ScopedPage loadingScreen(800, 600);
    InDataDir data;
    SAutoplayOptions options;
    options.sMissionFile = "missions/twin_suns.mis";
    options.nBots = 1;
    options.nGameType = 1;  // Bounty: the score limit ends it
    options.nMaxScore = 5;
    // The turn count only caps the game; the test expects the score limit of 5 to end it first.
    options.nTurns = 400;
    options.nSeed = 3;
    SAutoplayResult result;
    Play(options, &result);
    EXPECT_TRUE(result.bGameOver);
    // ASSERT first, so a winner of -1 never indexes vScores.
    ASSERT_GE(result.nWinner, 0);
    EXPECT_GE(result.vScores[result.nWinner], 5);
    EXPECT_EQ(result.nInvariantFaults, 0) << result.sFirstFault;
}

TEST(Autoplay, AMissionThatCannotBeBuiltIsRefused) {
    ScopedPage loadingScreen(800, 600);
    InDataDir data;
    SAutoplayOptions options;
    options.sMissionFile = "missions/no_such_mission.mis";
    SAutoplayResult result;
    // A mission that cannot be loaded makes PlayAutoGame return false with an error text; the
    // callback ignores the trace lines.
    EXPECT_FALSE(PlayAutoGame(options, [](const std::string&) {}, &result));
    EXPECT_FALSE(result.sError.empty());
}

}  // namespace
