// The Easy computer player: the design's player (decisions.h) with the
// handicaps of a newcomer. It is restless (one turn in EASY_RESTLESS it
// wanders off instead of acting on what it sees), it builds less, it
// strikes less often and with a quarter of its energy, and its aim wanders
// off the target. It still moves, builds and shoots, so its games come to
// an end.
#pragma once

#include "shared/world.h"

struct BITMAP;

constexpr int EASY_RESTLESS = 3;
// A strike's target is turned about the planet by up to this many radians
// either way.
constexpr float EASY_AIM_ERROR = 0.7f;
// The design's weights of building a generator or a shield are divided by
// this, and the weight of striking by EASY_STRIKE_SHYNESS.
constexpr int EASY_BUILD_SHYNESS = 4;
constexpr int EASY_STRIKE_SHYNESS = 2;
// The part of its energy a strike carries: 1 / EASY_STRIKE_SHARE.
constexpr int EASY_STRIKE_SHARE = 4;

void HandleEasyAI(SPlanet* planet, NPCList* npcs, PlanetVector* planets, BITMAP* subspace);
