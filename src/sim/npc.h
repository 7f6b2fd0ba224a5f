// Probes and bounty circles.
#pragma once

#include "shared/world.h"

struct BITMAP;

bool MoveNPC(PlanetVector* planets, NPCList* npcs, BombList* bombs, SNPC* npc, BITMAP* space,
             BITMAP* subspace);
void DrawNPC(SNPC* npc, int viewX, int viewY);

// A probe launched by `planet` (index `owner`) with the energy spent on it.
SNPC NewProbe(const SPlanet& planet, int owner, float energy);
// A bounty circle scattered near `planet`; draws two values of rande.
SNPC NewBountyCircle(const SPlanet& planet);
