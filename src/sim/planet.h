// Planet orders: what a planet will do in the coming action phase, with its
// aim and price, and the path walk that prices travel through subspace.
#pragma once

#include "shared/world.h"

struct BITMAP;

void IncreaseWavePower(SPlanet* planet);
void DecreaseWavePower(SPlanet* planet);
int GetWavePower(SPlanet* planet);
int GetMoveCost(int x1, int y1, int x2, int y2, int limit, int* outX, int* outY, BITMAP* subspace);
void TeleportIntergatorLim(BITMAP* bitmap, int x, int y, int limit);
int SetMoveState(SPlanet* planet, int x, int y, BITMAP* subspace);
void SetGeneratorState(SPlanet* planet);
void SetShieldState(SPlanet* planet);
void SetIniWaveState(SPlanet* planet, int x, int y, bool subspace);
void SetIniBurstState(SPlanet* planet, int x, int y, bool subspace);
void SetWaveState(SPlanet* planet, int x, int y);
void SetWaveState(SPlanet* planet, float half);
void SetBurstState(SPlanet* planet, int x, int y);
void SetBurstState(SPlanet* planet, float half);
void SetBombState(SPlanet* planet, int x, int y, bool subspace, BITMAP* subspaceLayer);
void SetPodState(SPlanet* planet, int x, int y, BITMAP* subspaceLayer);
