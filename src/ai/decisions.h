// How a computer player chooses its order at the start of a planning phase.
#pragma once

#include "shared/world.h"

struct BITMAP;

// The seven actions a computer player weighs, in the order of its weights.
enum AIAction {
    AI_WANDER = 0,
    AI_REST,
    AI_GENERATOR,
    AI_STRIKE,
    AI_CLOSE_IN,
    AI_SHIELD,
    AI_SUBSPACE_STRIKE,
    AI_NUM_ACTIONS
};

// What one decision found before drawing its action.
struct SAIChoice {
    int vnWeights[AI_NUM_ACTIONS] = {0, 0, 0, 0, 0, 0, 0};
    int nTargetX = 0;
    int nTargetY = 0;
    float fDist = 0.0f;
    int nStrikeCost = 0;       // energy a strike at the target would take
    int nStrikeThreshold = 0;  // wave power a strike raises to
    float fStrikeHalfWidth = 0.0f;
};

void HandleAI(SPlanet* planet, NPCList* npcs, PlanetVector* planets, BITMAP* subspace);
void HandleDeathMatch(SPlanet* planet, PlanetVector* planets, BITMAP* subspace);
void HandleBounty(SPlanet* planet, NPCList* npcs, PlanetVector* planets, BITMAP* subspace);

// The parts of a decision. The weighing functions return false when there is
// no target (no order is then given).
bool WeighDeathMatch(const SPlanet* planet, const PlanetVector* planets, BITMAP* subspace, SAIChoice* choice);
bool WeighBounty(const SPlanet* planet, const NPCList* npcs, const PlanetVector* planets, BITMAP* subspace,
                 SAIChoice* choice);
// Draws an action with rand(); an action of weight 0 is never drawn.
int DrawAIAction(const SAIChoice& choice);
// Gives the planet the order of `action` at the choice's target.
void CarryOutAIAction(SPlanet* planet, const SAIChoice& choice, int action, BITMAP* subspace);
