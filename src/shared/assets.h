// Fixed positions of the objects in data.dat. The order of the file is the
// contract: code reaches every sound and picture by these indices.
#pragma once

#include <string>

struct DATAFILE;
struct SAMPLE;
struct BITMAP;

enum AssetIndex {
    SND_CLICK = 0,
    SND_PLANET_DESTROYED = 1,
    SND_GAME_OVER = 2,
    SND_GENERATOR_BUILT = 3,
    BMP_MOUSE_CURSOR = 4,
    SND_HIT = 5,
    SND_ACTION_END = 6,
    SND_WORMHOLE = 7,
    BMP_TITLE = 8,
    SND_WAVE_SPACE = 9,
    SND_WAVE_SUBSPACE = 10,
    SND_SHIELD_BUILT = 11,
    SND_CHAT = 12,
    SND_BOMB_SPACE = 13,
    SND_BOMB_SUBSPACE = 14,
    SND_BOMB_EXPLODE = 15,
    SND_BURST = 16,
    SND_PROBE_LAUNCH = 17,
    SND_PROBE_SHOT = 18,
    SND_NPC_GONE = 19,
    NUM_ASSETS = 20
};

extern DATAFILE* g_pData;

// The sample or bitmap at a fixed index, or null when no datafile is loaded
// (headless runs: tests and the autoplay tool play no sound).
SAMPLE* GetSample(int index);
BITMAP* GetAssetBitmap(int index);

// True when the datafile holds at least the 20 objects with the types of the
// table above. Writes a short reason into `why` (if given) when it does not.
bool CheckDataFile(const DATAFILE* data, const char** why);

// Loads and checks the datafile at `path`. Null when it is missing, cannot be
// read as a datafile or fails CheckDataFile; `why` then says which, in words
// for the player (allegro_error says nothing about a missing file).
DATAFILE* LoadDataFile(const char* path, std::string* why);
