// One number for the state of a world: planets, what is in flight, both
// layers and the clock. Two runs of the same game agree on it after every
// turn; the first turn where they do not is where they went apart.
#pragma once

#include <cstdint>

#include "shared/world.h"

// Flashes are left out: they only show the battle, and the planning frames
// of a game (whose number depends on how long a player thinks) age them.
uint64_t WorldChecksum(const ActionParam& world);
// The part of it that covers one layer (exposed for tests and benchmarks).
uint64_t LayerChecksum(const BITMAP* layer);

