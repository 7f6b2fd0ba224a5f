// One number for the state of a world: planets, what is in flight, both
// layers and the clock. Two runs of the same game agree on it after every
// turn; the first turn where they do not is where they went apart.
#pragma once

#include <cstdint>

#include "shared/world.h"

// How the layers go into it. Replays of the first format hash each layer's
// rows in order, so a write anywhere means hashing again everything below
// it; later ones hash square tiles and add up the tiles' hashes, so a turn
// needs only the tiles it wrote hashed again. The rest of the world is
// hashed the same way by both.
enum class ELayerHash { ROWS = 1, TILES = 2 };
// What new replays and network games use.
constexpr ELayerHash CURRENT_LAYER_HASH = ELayerHash::TILES;

// Flashes are left out: they only show the battle, and the planning frames
// of a game (whose number depends on how long a player thinks) age them.
uint64_t WorldChecksum(const ActionParam& world, ELayerHash kind = CURRENT_LAYER_HASH);
// The part of it that covers one layer (exposed for tests and benchmarks).
uint64_t LayerChecksum(const BITMAP* layer, ELayerHash kind = CURRENT_LAYER_HASH);

