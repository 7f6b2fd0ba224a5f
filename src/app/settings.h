// The player's settings: read from settings.ini once at start-up, changed by
// the menu and the game, written back at exit.
#pragma once

#include <string>

// Beyond this many computer players a game is refused: the planets, their
// names and the per-pixel planet tests grow with the count. The menu can
// reach it on a mission with enough start points.
constexpr int MAX_COMPUTER_PLAYERS = 63;

// The score limit moves in steps of 5 in the menu; this cap keeps it far
// from integer overflow and is out of reach of any real game.
constexpr int MAX_SCORE_LIMIT = 1000000;
// "damage_x" is kept within 0..100: beyond that a single hit overflows the
// integer shield charge.
constexpr float MAX_DAMAGE_MULTIPLIER = 100.0f;

extern int g_nPlayerRace;           // 0..2
// Network play: the port a hosted game listens on ("net_port") and the
// address last joined ("net_last_address", "host" or "host:port").
extern int g_nNetPort;
extern std::string g_sNetLastAddress;
extern int g_nNumComputerPlayers;   // 0..MAX_COMPUTER_PLAYERS: the player's choice

// A new player starts against this many computer players (fewer on a
// mission with fewer start points): with none, Start wins at once.
constexpr int DEFAULT_COMPUTER_PLAYERS = 3;
extern int g_nAILevel;              // the computer players' level, 0 Easy, 1 Normal, 2 Hard

// Screen sizes the game asks the display for. Allegro's X11 driver sizes its
// buffers in int arithmetic that overflows (and crashes) well before the
// display would refuse a window; no real display is beyond 8192 either way.
// Below 640 by 480 the menu, the control panel and the help have no room
// to show every control apart.
constexpr int MIN_SCREEN_W = 640;
constexpr int MIN_SCREEN_H = 480;
constexpr int MAX_SCREEN_SIDE = 8192;

struct SVideoSettings {
    int nWidth = 800;
    int nHeight = 600;
    bool bFullscreen = false;
};

// Reads the current configuration file (the caller selects settings.ini) and
// applies the load rules. Absent or non-numeric values take their defaults.
void LoadSettings(SVideoSettings* video);
// False, with the reason for the player, when "xres" and "yres" ask for a
// screen outside MIN_SCREEN_W by MIN_SCREEN_H .. MAX_SCREEN_SIDE.
bool CheckScreenSize(const SVideoSettings& video, std::string* why);
// Writes the settings the game keeps into the current configuration file.
void SaveSettings();
// The shutdown's write-back into `path`: the game's keys (these settings and
// the palette's) change where they stand or are added, and every other line
// of the file (the video keys, comments, keys and sections the game does not
// know) stays as the player left it. The new text replaces the old file in
// one step; a settings.ini that exists but cannot be read is left as it is.
void WriteSettingsFile(const char* path);
