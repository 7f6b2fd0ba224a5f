// The game's version, as replays record it and network peers compare it.
#pragma once

constexpr const char* GAME_VERSION = "1.0";
