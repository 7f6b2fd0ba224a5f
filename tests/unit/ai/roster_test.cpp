/*
 * Tests the computer player roster: InitAIFromFile reads an ini file into the globals g_sAINames,
 * g_sAISayings and g_fTalkRate, GetAIName hands out names from that list, and AITalk may add a
 * line to g_sChatBuffer. All of these are shared globals, so each test loads its own roster first
 * and clears the chat before counting lines in it.
 */
#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "../sim/test_world.h"
#include "ai/roster.h"
#include "game/chat.h"

namespace {

// Writes an ai.ini of the given text and reads it.
void LoadRoster(const std::string& text) {
    // The file is written, read once and removed at once; the roster globals keep what was read
    // after the file is gone.
    std::string path = testing::TempDir() + "starmatter_ai_test.ini";
    FILE* f = std::fopen(path.c_str(), "wb");
    // An ASSERT in a void helper returns only from the helper, so a failed open skips the load
    // while the calling test goes on.
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    InitAIFromFile(path.c_str());
    std::remove(path.c_str());
}

}  // namespace

TEST(Roster, ReadsNumberedKeysUpToTheFirstGap) {
    // NAMES has no key 2, so "3 = Deneb" is never reached; in SPEECH key 1 is empty, which ends
    // the run just as a gap does, so key 2 is never read either.
    LoadRoster(
        "[NAMES]\n0 = Vega\n1 = Rigel\n3 = Deneb\n"
        "[SPEECH]\nrate = 0.5\n0 = Hello there\n1 = \n2 = Never read\n");
    ASSERT_EQ(g_sAINames.size(), 2u);
    EXPECT_EQ(g_sAINames[0].sName, "Vega");
    EXPECT_EQ(g_sAINames[1].sName, "Rigel");
    EXPECT_FALSE(g_sAINames[0].bUsed);
    EXPECT_FLOAT_EQ(g_fTalkRate, 0.5f);
    ASSERT_EQ(g_sAISayings.size(), 1u);
    EXPECT_EQ(g_sAISayings[0], "Hello there");
}

TEST(Roster, MissingOrBrokenFileGivesBotsAndSilence) {
    const char* files[] = {
        nullptr,                                   // no file at all
        "",                                        // empty
        "garbage without sections\n\x01\x02\xff",  // not a config file
        "[NAMES]\n[SPEECH]\nrate = lots\n",        // sections, nothing usable
    };
    for (const char* text : files) {
        if (text)
            LoadRoster(text);
        else
            InitAIFromFile((testing::TempDir() + "no_such_ai.ini").c_str());
        EXPECT_TRUE(g_sAINames.empty());
        EXPECT_TRUE(g_sAISayings.empty());
        EXPECT_EQ(GetAIName(), "Bot");
        SPlanet planet;
        // The rate is forced to 1 so AITalk would speak if any saying had been loaded; an empty
        // chat then shows there is none.
        g_fTalkRate = 1.0f;
        ClearChat();
        AITalk(&planet);  // nothing to say: no line, no crash
        EXPECT_TRUE(g_sChatBuffer.empty());
    }
    // Before this load the rate was 1.0 from the loop, so reading 0.02 here shows that a file
    // without a rate key sets the default rather than keeping the old value.
    LoadRoster("");
    EXPECT_FLOAT_EQ(g_fTalkRate, 0.02f);
}

TEST(Roster, NamesAreDistinctWithinAGameAndRunOutIntoBots) {
    LoadRoster("[NAMES]\n0 = Vega\n1 = Rigel\n2 = Deneb\n");
    for (unsigned seed : {1u, 2u, 3u}) {
        srand(seed);
        std::multiset<std::string> names;
        for (int i = 0; i < 5; i++) names.insert(GetAIName());
        // Three names for five requests: each name comes out once and the other two requests get
        // "Bot".
        EXPECT_EQ(names.count("Bot"), 2u);
        EXPECT_EQ(names.count("Vega"), 1u);
        EXPECT_EQ(names.count("Rigel"), 1u);
        EXPECT_EQ(names.count("Deneb"), 1u);
        // A new game frees the names again.
        LoadRoster("[NAMES]\n0 = Vega\n1 = Rigel\n2 = Deneb\n");
    }
}

TEST(Roster, TalkRateDecidesHowOftenAComputerPlayerSpeaks) {
    // The first saying holds printf conversions; the check below expects it word for word, so the
    // saying must reach the chat as plain text.
    LoadRoster("[SPEECH]\n0 = %s%n boom\n1 = Second\n");
    struct Case {
        float rate;
        int minLines, maxLines;  // of 1000 decisions
    } cases[] = {{0.0f, 0, 0}, {1.0f, 1000, 1000}, {0.1f, 60, 140}, {-3.0f, 0, 0}};
    for (const Case& c : cases) {
        g_fTalkRate = c.rate;
        ClearChat();
        srand(99);
        SPlanet planet;
        planet.sName = "Vega";
        for (int i = 0; i < 1000; i++) AITalk(&planet);
        int lines = static_cast<int>(g_sChatBuffer.size());
        EXPECT_GE(lines, c.minLines) << "rate " << c.rate;
        EXPECT_LE(lines, c.maxLines) << "rate " << c.rate;
        for (const std::string& line : g_sChatBuffer)
            EXPECT_TRUE(line == "Vega: %s%n boom" || line == "Vega: Second") << line;
        EXPECT_FALSE(planet.bReady) << "talking does not end the turn";
    }
    ClearChat();
}

TEST(Roster, DestroyedPlanetIsReadyAndSilent) {
    LoadRoster("[SPEECH]\nrate = 1\n0 = Hi\n");
    ClearChat();
    SPlanet planet;
    planet.bDead = true;
    AITalk(&planet);
    EXPECT_TRUE(planet.bReady);
    EXPECT_TRUE(g_sChatBuffer.empty());
}

TEST(Roster, ShippedFileNamesEnoughDistinctPlayersAndGivesThemLines) {
    InitAIFromFile(STARMATTER_SOURCE_DIR "/data/ai.ini");
    std::set<std::string> names;
    for (const SAIName& entry : g_sAINames) names.insert(entry.sName);
    EXPECT_GE(names.size(), 7u) << "a game of eight planets should meet no \"Bot\"";
    EXPECT_EQ(names.size(), g_sAINames.size());
    EXPECT_FALSE(g_sAISayings.empty());
    EXPECT_GT(g_fTalkRate, 0.0f);
    EXPECT_LT(g_fTalkRate, 1.0f);
    for (const std::string& line : g_sAISayings) EXPECT_EQ(line.find('#'), std::string::npos) << line;
}
