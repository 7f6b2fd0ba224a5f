// Probes and bounty circles.
#pragma once

#include "shared/world.h"

struct BITMAP;

bool MoveNPC(PlanetVector* planets, NPCList* npcs, BombList* bombs, SNPC* npc, BITMAP* space,
             BITMAP* subspace);
void DrawNPC(SNPC* npc, int viewX, int viewY);
