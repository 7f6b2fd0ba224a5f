#include "app/settings.h"

#include <allegro.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ai/computer_player.h"
#include "front/menu.h"
#include "net/net_message.h"
#include "galaxy/palette.h"
#include "game/chat.h"
#include "game/player_aids.h"
#include "shared/config_file.h"
#include "shared/config_text.h"
#include "shared/whole_file.h"
#include "shared/world.h"

int g_nPlayerRace = 0;
int g_nNetPort = DEFAULT_NET_PORT;
std::string g_sNetLastAddress;
int g_nNumComputerPlayers = DEFAULT_COMPUTER_PLAYERS;
int g_nAILevel = AI_NORMAL;

// False for a value that is absent, empty, not a number or beyond int.
static bool ParseInt(const char* key, int* out) {
    const char* text = get_config_string(nullptr, key, nullptr);
    if (!text || !*text) return false;
    char* end = nullptr;
    errno = 0;
    long value = strtol(text, &end, 10);
    while (end && (*end == ' ' || *end == '\t' || *end == '\r')) end++;
    if (end == text || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX) return false;
    *out = static_cast<int>(value);
    return true;
}

// Anything ParseInt refuses reads as the default: a hand-edited
// settings.ini must never take the game down.
static int ReadInt(const char* key, int def) {
    int value = def;
    return ParseInt(key, &value) ? value : def;
}

static float ReadFloat(const char* key, float def) {
    const char* text = get_config_string(nullptr, key, nullptr);
    if (!text || !*text) return def;
    char* end = nullptr;
    errno = 0;
    float value = strtof(text, &end);
    while (end && (*end == ' ' || *end == '\t' || *end == '\r')) end++;
    if (end == text || *end != '\0' || errno == ERANGE || !std::isfinite(value)) return def;
    return value;
}

static int Clamp(int value, int lo, int hi) { return value < lo ? lo : (value > hi ? hi : value); }

void LoadSettings(SVideoSettings* video) {
    video->nWidth = ReadInt("xres", 800);
    video->nHeight = ReadInt("yres", 600);
    video->bFullscreen = ReadInt("fullscreen", 0) != 0;

    const char* name = get_config_string(nullptr, "name", "Player");
    SetPlayerName(name && *name ? name : "Player");

    // The remainder keeps the sign of a negative value; fold it into 0..3.
    g_nChatSize = ((ReadInt("chat", 0) % 4) + 4) % 4;
    g_nPlayerRace = Clamp(ReadInt("race", 0), 0, 2);
    g_nGameType = Clamp(ReadInt("gametype", 0), 0, 1);
    g_nMaxPoints = ReadInt("maxscore", 5);
    if (g_nMaxPoints <= 4) g_nMaxPoints = 5;
    g_nMaxPoints = Clamp(g_nMaxPoints, 5, MAX_SCORE_LIMIT);
    g_nNumComputerPlayers = Clamp(ReadInt("bots", DEFAULT_COMPUTER_PLAYERS), 0, MAX_COMPUTER_PLAYERS);
    g_nAILevel = ClampAILevel(ReadInt("ai_level", AI_NORMAL));
    // Negative damage would heal shields past their cap; a huge one would
    // overflow the integer charge.
    float damage = ReadFloat("damage_x", 1.0f);
    g_fDamageMultiplier = damage < 0.0f ? 0.0f : (damage > MAX_DAMAGE_MULTIPLIER ? MAX_DAMAGE_MULTIPLIER : damage);

    // A port no socket can have reads as the default one.
    g_nNetPort = ReadInt("net_port", DEFAULT_NET_PORT);
    if (g_nNetPort < 1 || g_nNetPort > 65535) g_nNetPort = DEFAULT_NET_PORT;
    g_sNetLastAddress = get_config_string(nullptr, "net_last_address", "");
    CutUtf8(&g_sNetLastAddress, 255);
    SetPlayerAids(ReadInt("player_aids", 1) != 0);
}

bool CheckScreenSize(const SVideoSettings& video, std::string* why) {
    if (video.nWidth >= MIN_SCREEN_W && video.nWidth <= MAX_SCREEN_SIDE && video.nHeight >= MIN_SCREEN_H &&
        video.nHeight <= MAX_SCREEN_SIDE)
        return true;
    *why = "settings.ini asks for a screen of " + std::to_string(video.nWidth) + " by " +
           std::to_string(video.nHeight) + " (xres, yres); it must be " + std::to_string(MIN_SCREEN_W) +
           " to " + std::to_string(MAX_SCREEN_SIDE) + " wide and " + std::to_string(MIN_SCREEN_H) + " to " +
           std::to_string(MAX_SCREEN_SIDE) + " high";
    return false;
}

// The keys the game writes back, in the order it writes them.
static std::vector<SConfigUpdate> SettingUpdates() {
    char damage[64];
    std::snprintf(damage, sizeof damage, "%f", g_fDamageMultiplier);  // as set_config_float writes it
    return {
        {"name", GetPlayerName()},
        {"chat", std::to_string(g_nChatSize)},
        {"race", std::to_string(g_nPlayerRace)},
        {"gametype", std::to_string(g_nGameType)},
        {"maxscore", std::to_string(g_nMaxPoints)},
        {"damage_x", damage},
        {"bots", std::to_string(g_nNumComputerPlayers)},
        {"ai_level", std::to_string(g_nAILevel)},
        {"player_aids", PlayerAidsOn() ? "1" : "0"},
        {"net_port", std::to_string(g_nNetPort)},
        {"net_last_address", g_sNetLastAddress},
    };
}

void SaveSettings() {
    for (const SConfigUpdate& u : SettingUpdates()) set_config_string(nullptr, u.sKey.c_str(), u.sValue.c_str());
}

// A settings.ini that is there but cannot be read (no permission, or not a
// file at all) still belongs to the player: the game played on defaults
// and leaves it alone rather than replace it with them.
static bool MayRewrite(const char* path) {
    struct stat info;
    if (stat(path, &info) != 0) return errno == ENOENT;
    if (!S_ISREG(info.st_mode)) return false;
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

// The text goes to a file of its own that then takes the old one's place in
// one step: a write that fails half-way (a full disk, a crash) leaves the
// old settings.ini as it was.
static bool ReplaceFile(const char* path, const std::string& text) {
    const std::string fresh = std::string(path) + ".new";
    std::FILE* file = std::fopen(fresh.c_str(), "wb");
    if (!file) return false;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    written = std::fclose(file) == 0 && written;
    if (written && std::rename(fresh.c_str(), path) == 0) return true;
    std::remove(fresh.c_str());
    return false;
}

void WriteSettingsFile(const char* path) {
    if (!MayRewrite(path)) {
        set_config_data("", 0);
        return;
    }
    // The player's bytes as they are, not as the reader cleaned them: lines
    // the game does not change must come back unchanged.
    std::string text;
    ReadWholeFile(path, SIZE_MAX, &text);  // a missing file is an empty one
    std::vector<SConfigUpdate> updates = SettingUpdates();
    for (SConfigUpdate& u : PaletteSettingUpdates()) updates.push_back(u);
    ReplaceFile(path, UpdateConfigText(text, updates));
    SelectConfigFile(path);
}
