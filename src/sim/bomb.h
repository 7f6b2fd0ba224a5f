// Everything that flies straight: bombs, fragments and probe shots.
#pragma once

#include "shared/world.h"
#include "sim/npc.h"

struct BITMAP;

// One step of a projectile; `circles` from GatherCircles this frame (null
// outside Bounty). The form with the NPC list gathers them itself.
void MoveBomb(PlanetVector* planets, const CircleReachList* circles, SBomb* bomb, BITMAP* space, BITMAP* subspace);
void MoveBomb(PlanetVector* planets, NPCList* npcs, SBomb* bomb, BITMAP* space, BITMAP* subspace);
void DrawBomb(SBomb* bomb, int viewX, int viewY);
