// Drawing the world onto the page: grid, planets with the local player's
// order guides, labels, everything in flight and the flashes. Reads only.
#pragma once

#include "shared/world.h"

void DrawGrid(int viewX, int viewY);
void DrawPlanets(PlanetVector* planets, int localPlayer, int viewX, int viewY);
void DrawPlanetNames(PlanetVector* planets, int localPlayer, int viewX, int viewY);
void DrawWaves(WaveList* waves, int viewX, int viewY);
void DrawBombs(BombList* bombs, int viewX, int viewY);
void DrawNPCs(NPCList* npcs, int viewX, int viewY);
void DrawParticles(ParticleList* particles, int viewX, int viewY);

// The colour the planet symbols pulse in at a given tick: 0..120.
int GetPulseColour(int tick);
