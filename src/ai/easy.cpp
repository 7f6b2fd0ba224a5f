#include "ai/easy.h"

#include <cmath>
#include <cstdlib>

#include "ai/decisions.h"
#include "ai/roster.h"
#include "sim/planet.h"

// The target turned about the planet by a random angle within the aim error.
static void MissAim(const SPlanet* planet, SAIChoice* choice) {
    static float aim = getenv("EZ_AIM") ? atof(getenv("EZ_AIM")) : 0.7f;
    float error = (static_cast<float>(rand() % 201) - 100.0f) / 100.0f * aim;
    float dx = static_cast<float>(choice->nTargetX - planet->nX);
    float dy = static_cast<float>(choice->nTargetY - planet->nY);
    float c = cosf(error);
    float s = sinf(error);
    choice->nTargetX = planet->nX + static_cast<int>(dx * c - dy * s);
    choice->nTargetY = planet->nY + static_cast<int>(dx * s + dy * c);
}

void HandleEasyAI(SPlanet* planet, NPCList* npcs, PlanetVector* planets, BITMAP* subspace) {
    AITalk(planet);
    SAIChoice choice;
    bool found = g_nGameType == 0 ? WeighDeathMatch(planet, planets, subspace, &choice)
                                  : WeighBounty(planet, npcs, planets, subspace, &choice);
    if (!found) return;
    // Slow to react: one turn in three goes by with no order.
    static int skip = getenv("EZ_SKIP") ? atoi(getenv("EZ_SKIP")) : 2;
    static int econ = getenv("EZ_ECON") ? atoi(getenv("EZ_ECON")) : 4;
    if (rand() % skip == 0) {
        planet->nState = -1;
        planet->bReady = true;
        return;
    }
    choice.vnWeights[AI_GENERATOR] /= econ;
    choice.vnWeights[AI_SHIELD] /= econ;
    static int sw = getenv("EZ_SW") ? atoi(getenv("EZ_SW")) : 2;
    static int pw = getenv("EZ_PW") ? atoi(getenv("EZ_PW")) : 4;
    choice.vnWeights[AI_STRIKE] /= sw;
    int action = DrawAIAction(choice);
    if (action == AI_STRIKE || action == AI_SUBSPACE_STRIKE) MissAim(planet, &choice);
    if (action == AI_STRIKE) {
        // Holds back half its energy: the power comes down to what half of
        // it asks before the strike raises it as far as that.
        choice.nStrikeThreshold /= pw;
        planet->nState = 1;
        while (GetWavePower(planet) - 10000 >= choice.nStrikeThreshold && planet->fWavePower > 10000.0f)
            DecreaseWavePower(planet);
    }
    CarryOutAIAction(planet, choice, action, subspace);
    planet->bReady = true;
}
