// How a computer player chooses its order at the start of a planning phase.
#pragma once

#include "shared/world.h"

struct BITMAP;

void HandleAI(SPlanet* planet, NPCList* npcs, PlanetVector* planets, BITMAP* subspace);
void HandleDeathMatch(SPlanet* planet, PlanetVector* planets, BITMAP* subspace);
void HandleBounty(SPlanet* planet, NPCList* npcs, PlanetVector* planets, BITMAP* subspace);
