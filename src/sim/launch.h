// Everything that leaves a planet or a bursting bomb: waves, bombs, probes,
// bursts and fragments.
#pragma once

#include "shared/world.h"

// A bomb whose range has run out bursts into 50 fragments at the point it
// reached, appended at the back of the bomb list.
void BurstBomb(ActionParam& param, const SBomb& bomb);
