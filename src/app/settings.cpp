#include "app/settings.h"

#include <allegro.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "ai/computer_player.h"
#include "front/menu.h"
#include "galaxy/palette.h"
#include "game/chat.h"
#include "shared/config_file.h"
#include "shared/world.h"

int g_nPlayerRace = 0;
int g_nNumComputerPlayers = 0;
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
    g_nNumComputerPlayers = Clamp(ReadInt("bots", 0), 0, MAX_COMPUTER_PLAYERS);
    g_nAILevel = ClampAILevel(ReadInt("ai_level", AI_NORMAL));
    // Negative damage would heal shields past their cap; a huge one would
    // overflow the integer charge.
    float damage = ReadFloat("damage_x", 1.0f);
    g_fDamageMultiplier = damage < 0.0f ? 0.0f : (damage > MAX_DAMAGE_MULTIPLIER ? MAX_DAMAGE_MULTIPLIER : damage);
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

void SaveSettings() {
    set_config_string(nullptr, "name", GetPlayerName());
    set_config_int(nullptr, "chat", g_nChatSize);
    set_config_int(nullptr, "race", g_nPlayerRace);
    set_config_int(nullptr, "gametype", g_nGameType);
    set_config_int(nullptr, "maxscore", g_nMaxPoints);
    set_config_float(nullptr, "damage_x", g_fDamageMultiplier);
    set_config_int(nullptr, "bots", g_nNumComputerPlayers);
    set_config_int(nullptr, "ai_level", g_nAILevel);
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

void WriteSettingsFile(const char* path) {
    if (!MayRewrite(path)) {
        set_config_data("", 0);
        return;
    }
    SelectConfigFile(path);
    std::vector<std::pair<std::string, std::string>> kept;
    for (const char* key : {"xres", "yres", "fullscreen"}) {
        // Valid values only: one that reads as the default is not worth keeping.
        int value;
        if (ParseInt(key, &value)) kept.emplace_back(key, get_config_string(nullptr, key, ""));
    }
    for (int k = 0;; k++) {
        char key[32];
        std::snprintf(key, sizeof key, "palette%d", k);
        const char* name = get_config_string(nullptr, key, "");
        if (!name || !*name) break;
        kept.emplace_back(key, name);
    }

    // The new text goes to a file of its own that then takes the old one's
    // place in one step: a write that fails half-way (a full disk, a crash)
    // leaves the old settings.ini as it was.
    const std::string fresh = std::string(path) + ".new";
    set_config_data("", 0);
    std::remove(fresh.c_str());
    set_config_file(fresh.c_str());
    for (const auto& entry : kept) set_config_string(nullptr, entry.first.c_str(), entry.second.c_str());
    SavePaletteChanges();
    SaveSettings();
    flush_config_file();
    set_config_data("", 0);
    struct stat info;
    if (stat(fresh.c_str(), &info) == 0 && info.st_size > 0 && std::rename(fresh.c_str(), path) == 0) {
        SelectConfigFile(path);
    } else {
        std::remove(fresh.c_str());
    }
}
