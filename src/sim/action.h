// One frame of the action phase.
#pragma once

#include "shared/world.h"

bool Action(ActionParam& param);

// Points the frame at one world's lists, layers and clock (the game's, a
// test's or a benchmark's); the brushes and the local player are left as
// they are.
void BindWorld(ActionParam& param, PlanetVector* planets, WaveList* waves, ParticleList* particles, BombList* bombs,
               NPCList* npcs, BITMAP* space, BITMAP* subspace, int* gameTime);
