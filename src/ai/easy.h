// The Easy computer player: the design's player (decisions.h) with the
// handicaps of a newcomer. It is slow to react (now and then it lets a turn
// pass and only collects energy), it builds less, it holds back half its
// energy when it strikes and its aim wanders off the target. It still moves,
// builds and shoots, so its games come to an end.
#pragma once

#include "shared/world.h"

struct BITMAP;

// The aim error: a strike's target is turned about the planet by up to this
// many radians either way.
constexpr float EASY_AIM_ERROR = 0.5f;

void HandleEasyAI(SPlanet* planet, NPCList* npcs, PlanetVector* planets, BITMAP* subspace);
