// The human player's orders, from the mouse and a few keys, during planning.
#pragma once

#include "shared/world.h"

struct BITMAP;

void HandlePlanetInput(BITMAP* subspace, PlanetVector* planets, int player, int viewX, int viewY);
bool InRect(int x, int y, int left, int top, int right, int bottom);
