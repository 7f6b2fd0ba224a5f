#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "app/settings.h"
#include "front/menu.h"
#include "game/chat.h"
#include "game/player_aids.h"
#include "shared/config_file.h"
#include "shared/world.h"

namespace {

SVideoSettings LoadFrom(const std::string& text) {
    set_config_data(text.c_str(), static_cast<int>(text.size()));
    SVideoSettings video;
    LoadSettings(&video);
    return video;
}

TEST(Settings, AbsentFileGivesEveryDefault) {
    SVideoSettings video = LoadFrom("");
    EXPECT_EQ(video.nWidth, 800);
    EXPECT_EQ(video.nHeight, 600);
    EXPECT_FALSE(video.bFullscreen);
    EXPECT_STREQ(GetPlayerName(), "Player");
    EXPECT_EQ(g_nChatSize, 0);
    EXPECT_EQ(g_nPlayerRace, 0);
    EXPECT_EQ(g_nGameType, 0);
    EXPECT_EQ(g_nMaxPoints, 5);
    // A new player meets computer players at once (the menu brings the
    // number below the mission's start points).
    EXPECT_EQ(g_nNumComputerPlayers, DEFAULT_COMPUTER_PLAYERS);
    EXPECT_EQ(DEFAULT_COMPUTER_PLAYERS, 3);
    EXPECT_EQ(g_nAILevel, 1) << "Normal";
    EXPECT_FLOAT_EQ(g_fDamageMultiplier, 1.0f);
    EXPECT_TRUE(PlayerAidsOn());
}

TEST(Settings, PlayerAidsAreOnUnlessTurnedOff) {
    struct Case {
        const char* text;
        bool on;
    } cases[] = {{"player_aids = 0", false}, {"player_aids = 1", true}, {"player_aids = 7", true},
                 {"player_aids = no", true}, {"", true}};
    for (const Case& c : cases) {
        LoadFrom(c.text);
        EXPECT_EQ(PlayerAidsOn(), c.on) << c.text;
    }
}

TEST(Settings, LoadRulesBringValuesIntoRange) {
    struct Case {
        const char* text;
        int* variable;
        int expected;
    } cases[] = {
        {"maxscore = 3", &g_nMaxPoints, 5},
        {"maxscore = 5", &g_nMaxPoints, 5},
        {"maxscore = 7", &g_nMaxPoints, 7},
        {"maxscore = -40", &g_nMaxPoints, 5},
        {"maxscore = 2147483647", &g_nMaxPoints, MAX_SCORE_LIMIT},
        {"chat = 6", &g_nChatSize, 2},
        {"chat = 4", &g_nChatSize, 0},
        {"chat = -1", &g_nChatSize, 3},
        {"chat = -6", &g_nChatSize, 2},
        {"race = 2", &g_nPlayerRace, 2},
        {"race = 7", &g_nPlayerRace, 2},
        {"race = -3", &g_nPlayerRace, 0},
        {"gametype = 1", &g_nGameType, 1},
        {"gametype = 9", &g_nGameType, 1},
        {"gametype = -1", &g_nGameType, 0},
        {"bots = 3", &g_nNumComputerPlayers, 3},
        {"bots = -2", &g_nNumComputerPlayers, 0},
        {"bots = 100000000", &g_nNumComputerPlayers, MAX_COMPUTER_PLAYERS},
        {"ai_level = 0", &g_nAILevel, 0},
        {"ai_level = 2", &g_nAILevel, 2},
        {"ai_level = 3", &g_nAILevel, 2},
        {"ai_level = -1", &g_nAILevel, 0},
        {"ai_level = hard", &g_nAILevel, 1},
        // Not numbers, or beyond int: the default.
        {"bots = lots", &g_nNumComputerPlayers, DEFAULT_COMPUTER_PLAYERS},
        {"race = 1x", &g_nPlayerRace, 0},
        {"maxscore = 99999999999999999999", &g_nMaxPoints, 5},
        {"chat = ", &g_nChatSize, 0},
    };
    for (const Case& c : cases) {
        LoadFrom(c.text);
        EXPECT_EQ(*c.variable, c.expected) << c.text;
    }
}

// Sizes beyond these crash Allegro's X11 driver inside set_gfx_mode: the
// start-up refuses them with a reason instead.
TEST(Settings, ScreenSizeIsCheckedBeforeTheModeIsSet) {
    struct Case {
        int w, h;
        bool ok;
    } cases[] = {
        {800, 600, true},     {640, 480, true},    {8192, 8192, true},  {1366, 768, true},
        {639, 600, false},    {800, 479, false},   {320, 200, false},   {0, 0, false},  {-800, -600, false},
        {8193, 600, false},   {800, 100000, false}, {32000, 32000, false},
    };
    for (const Case& c : cases) {
        SVideoSettings video;
        video.nWidth = c.w;
        video.nHeight = c.h;
        std::string why;
        EXPECT_EQ(CheckScreenSize(video, &why), c.ok) << c.w << "x" << c.h;
        EXPECT_EQ(why.empty(), c.ok) << why;
    }
}

TEST(Settings, GarbageReadsAsDefaults) {
    SVideoSettings video = LoadFrom(
        "\x01\x02 garbage [[[\nxres = wide\nyres = 1e9\nname =\ndamage_x = nan\n= = =\n");
    EXPECT_EQ(video.nWidth, 800);
    EXPECT_EQ(video.nHeight, 600);
    EXPECT_STREQ(GetPlayerName(), "Player");
    EXPECT_FLOAT_EQ(g_fDamageMultiplier, 1.0f);
}

TEST(Settings, DamageMultiplierStaysWhereHitsCannotOverflow) {
    LoadFrom("damage_x = 2.5");
    EXPECT_FLOAT_EQ(g_fDamageMultiplier, 2.5f);
    LoadFrom("damage_x = -3");
    EXPECT_FLOAT_EQ(g_fDamageMultiplier, 0.0f);
    LoadFrom("damage_x = 1e30");
    EXPECT_FLOAT_EQ(g_fDamageMultiplier, MAX_DAMAGE_MULTIPLIER);
}

TEST(Settings, SaveWritesTheKeptKeysOnly) {
    LoadFrom("name = Ada\nbots = 2\nmaxscore = 15\nplayer_aids = 0");
    g_nPlayerRace = 1;
    g_nAILevel = 2;
    SaveSettings();
    EXPECT_EQ(get_config_int(nullptr, "player_aids", -1), 0);
    EXPECT_EQ(get_config_int(nullptr, "ai_level", -1), 2);
    EXPECT_STREQ(get_config_string(nullptr, "name", ""), "Ada");
    EXPECT_EQ(get_config_int(nullptr, "bots", -1), 2);
    EXPECT_EQ(get_config_int(nullptr, "maxscore", -1), 15);
    EXPECT_EQ(get_config_int(nullptr, "race", -1), 1);
    EXPECT_FLOAT_EQ(get_config_float(nullptr, "damage_x", -1.0f), 1.0f);
    // The video keys are only ever read: a player's own values stay as they
    // wrote them, and none are added.
    for (const char* key : {"xres", "yres", "fullscreen"}) {
        EXPECT_EQ(get_config_string(nullptr, key, nullptr), nullptr) << key;
    }
}

}  // namespace

namespace {

std::string ReadFile(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

std::string WriteTempSettings(const std::string& text) {
    char dir[] = "/tmp/starmatter-settings-XXXXXX";
    EXPECT_NE(mkdtemp(dir), nullptr);
    std::string path = std::string(dir) + "/settings.ini";
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return path;
}

// Start-up's reading and the exit's rewrite of the file at `path`; its text
// afterwards.
std::string LoadAndRewrite(const std::string& path) {
    set_config_file(path.c_str());
    SVideoSettings video;
    LoadSettings(&video);
    WriteSettingsFile(path.c_str());
    set_config_data("", 0);  // let go of the file before reading it
    return ReadFile(path);
}

// The write-back changes the game's own keys where they stand and keeps
// every other line byte for byte: the player's comments, keys the game does
// not know, other sections, even lines it cannot make sense of.
TEST(Settings, ExitKeepsEveryLineItDoesNotChange) {
    std::string path = WriteTempSettings(
        "# my settings\n\x01\x02 garbage [[[\nxres = wide\nyres = 768\nbots = 2\nmystery = 42\n\xff\xfe\n"
        "name = Ada\n\n[other]\nfoo = 1\nbots = 9\n");
    SelectConfigFile(path.c_str());  // as the game reads it
    SVideoSettings video;
    LoadSettings(&video);
    EXPECT_EQ(g_nNumComputerPlayers, 2);
    g_nNumComputerPlayers = 4;
    WriteSettingsFile(path.c_str());
    set_config_data("", 0);  // let go of the file before reading it

    EXPECT_EQ(ReadFile(path),
              "# my settings\n\x01\x02 garbage [[[\nxres = wide\nyres = 768\nbots = 4\nmystery = 42\n\xff\xfe\n"
              "name = Ada\n\nchat = 0\nrace = 0\ngametype = 0\nmaxscore = 5\ndamage_x = 1.000000\n"
              "ai_level = 1\nplayer_aids = 1\nnet_port = 27960\nnet_last_address = \ncurrent_palette = 0\n[other]\nfoo = 1\nbots = 9\n");
    std::remove(path.c_str());
}

TEST(Settings, ExitKeepsThePlayersVideoKeysAndPaletteList) {
    // The smallest int is a value like any other (it once served as "no value").
    std::string path = WriteTempSettings(
        "xres = 1024\nfullscreen = -2147483648\npalette0 = a.bmp\npalette1 = b.bmp\nname = Ada\n");
    std::string text = LoadAndRewrite(path);
    for (const char* key :
         {"xres = 1024", "fullscreen = -2147483648", "palette0 = a.bmp", "palette1 = b.bmp", "name = Ada"}) {
        EXPECT_NE(text.find(key), std::string::npos) << key << " missing from:\n" << text;
    }
    EXPECT_EQ(text.find("yres"), std::string::npos);  // never added
    std::remove(path.c_str());
}

// settings.ini that the game cannot read is the player's to fix: the game
// plays on defaults and leaves it exactly as it was.
TEST(Settings, ExitLeavesASettingsPathThatIsNoReadableFileAlone) {
    char folder[] = "/tmp/starmatter-settings-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/settings.ini";
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);  // a folder where the file should be
    set_config_file(path.c_str());
    SVideoSettings video;
    LoadSettings(&video);
    EXPECT_EQ(video.nWidth, 800);
    WriteSettingsFile(path.c_str());
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_NE(stat((path + ".new").c_str(), &info), 0) << "a half-written settings.ini.new was left";
    rmdir(path.c_str());
    rmdir(folder);
}

// The rewrite goes through settings.ini.new, which must not outlive it even
// when an old one is lying around.
TEST(Settings, ExitReplacesTheFileAndLeavesNoWorkingCopy) {
    std::string path = WriteTempSettings("bots = 3\n");
    {
        std::ofstream stale(path + ".new");
        stale << "bots = 9\nstale = yes\n";
    }
    std::string text = LoadAndRewrite(path);
    EXPECT_NE(text.find("bots = 3"), std::string::npos) << text;
    EXPECT_EQ(text.find("stale"), std::string::npos) << text;
    struct stat info;
    EXPECT_NE(stat((path + ".new").c_str(), &info), 0);
    std::remove(path.c_str());
}

}  // namespace
