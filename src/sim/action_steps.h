// The steps of one action frame, in the order Action runs them. Exposed so
// that each can be exercised on its own; the game calls Action only.
#pragma once

#include "shared/world.h"

void FireOrders(ActionParam& param);     // frame 0 (in launch.cpp)
void EconomyOrders(ActionParam& param);  // frame 50: moves, generators, shields
void HarvestPlanets(ActionParam& param); // frames 0, 33, 66, 99
void MoveWaves(ActionParam& param);
void MoveBombs(ActionParam& param);      // bursts included
void MoveNPCs(ActionParam& param);
void AgeFlashes(ActionParam& param);
void Upkeep(ActionParam& param);         // destruction, shield recharge, energy floor
void ScatterBountyCircles(ActionParam& param);

// Appends a flash of brush `brush` (0..4) at (x, y) with a life of 10 frames.
void AddFlash(ActionParam& param, int brush, int x, int y);
