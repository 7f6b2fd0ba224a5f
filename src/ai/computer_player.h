// Computer players of three strengths. Normal is the design's player
// (decisions.h) to the letter; Easy is that player with a newcomer's
// handicaps (easy.h); Hard tries its candidate orders forward in the real
// simulation and keeps the best (plan_ahead.h).
#pragma once

#include "shared/world.h"

struct STrialWorld;

enum AILevel { AI_EASY = 0, AI_NORMAL = 1, AI_HARD = 2 };
constexpr int AI_NUM_LEVELS = 3;

// "Easy", "Normal" or "Hard"; a level outside 0..2 reads as the nearest one.
const char* GetAILevelName(int level);
int ClampAILevel(int level);

// The turn of computer planet `index` of `world` at its level (the planet's
// nAILevel), once per planning phase. Hard plays its trials on `trials`
// (TRIAL_WORLDS of them, trial_world.h).
void PlayComputerTurn(int index, ActionParam& world, STrialWorld* trials);
