// Everything that flies straight: bombs, fragments and probe shots.
#pragma once

#include "shared/world.h"

struct BITMAP;

void MoveBomb(PlanetVector* planets, NPCList* npcs, SBomb* bomb, BITMAP* space, BITMAP* subspace);
void DrawBomb(SBomb* bomb, int viewX, int viewY);
