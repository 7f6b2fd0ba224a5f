#include "ai/easy.h"

#include <cmath>
#include <cstdlib>

#include "ai/decisions.h"
#include "ai/roster.h"
#include "sim/planet.h"

// The target turned about the planet by a random angle within the aim error.
static void MissAim(const SPlanet* planet, SAIChoice* choice) {
    float error = (static_cast<float>(rand() % 201) - 100.0f) / 100.0f * EASY_AIM_ERROR;
    float dx = static_cast<float>(choice->nTargetX - planet->nX);
    float dy = static_cast<float>(choice->nTargetY - planet->nY);
    float c = cosf(error);
    float s = sinf(error);
    choice->nTargetX = planet->nX + static_cast<int>(dx * c - dy * s);
    choice->nTargetY = planet->nY + static_cast<int>(dx * s + dy * c);
}

// The power comes down to what a share of the energy asks (the design's
// strike only ever raises it) before the strike raises it that far.
static void HoldBack(SPlanet* planet, SAIChoice* choice) {
    choice->nStrikeThreshold /= EASY_STRIKE_SHARE;
    planet->nState = 1;
    while (GetWavePower(planet) - 10000 >= choice->nStrikeThreshold && planet->fWavePower > 10000.0f)
        DecreaseWavePower(planet);
}

void HandleEasyAI(SPlanet* planet, NPCList* npcs, PlanetVector* planets, BITMAP* subspace) {
    AITalk(planet);
    SAIChoice choice;
    bool found = g_nGameType == 0 ? WeighDeathMatch(planet, planets, subspace, &choice)
                                  : WeighBounty(planet, npcs, planets, subspace, &choice);
    if (!found) return;
    int action = AI_WANDER;
    if (rand() % EASY_RESTLESS != 0) {
        choice.vnWeights[AI_GENERATOR] /= EASY_BUILD_SHYNESS;
        choice.vnWeights[AI_SHIELD] /= EASY_BUILD_SHYNESS;
        choice.vnWeights[AI_STRIKE] /= EASY_STRIKE_SHYNESS;
        action = DrawAIAction(choice);
    }
    if (action == AI_STRIKE || action == AI_SUBSPACE_STRIKE) MissAim(planet, &choice);
    if (action == AI_STRIKE) HoldBack(planet, &choice);
    CarryOutAIAction(planet, choice, action, subspace);
    planet->bReady = true;
}
