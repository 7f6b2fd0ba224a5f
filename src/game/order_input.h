// The human player's orders, from the mouse and a few keys, during planning.
#pragma once

#include "shared/world.h"

struct BITMAP;

void HandlePlanetInput(BITMAP* subspace, PlanetVector* planets, int player, int viewX, int viewY);
bool InRect(int x, int y, int left, int top, int right, int bottom);

// The minimap's area (an aid), where a held left button moves the view
// instead of giving a move order; x2 < x1 for none. Screen pixels, both
// corners included.
void SetNoMoveArea(int x1, int y1, int x2, int y2);
// The world point the pointer last asked a move order to go to (the order
// itself holds the reachable end of the path).
void GetAskedMove(int* x, int* y);
