/*
 * Runs one computer planet's turn by its level, clamped to Easy..Hard; Easy and Normal order on
 * the shared world, while Hard plays its trials on `trials` first.
 */
#include "ai/computer_player.h"

#include "ai/decisions.h"
#include "ai/easy.h"
#include "ai/plan_ahead.h"

// Out-of-range levels read as the nearest one: -1 as Easy, 7 as Hard, which keeps the name table
// and the switch in range.
int ClampAILevel(int level) { return level < AI_EASY ? AI_EASY : (level > AI_HARD ? AI_HARD : level); }

const char* GetAILevelName(int level) {
    static const char* const kNames[AI_NUM_LEVELS] = {"Easy", "Normal", "Hard"};
    return kNames[ClampAILevel(level)];
}

void PlayComputerTurn(int index, ActionParam& world, STrialWorld* trials) {
    SPlanet* planet = &(*world.pPlanets)[static_cast<size_t>(index)];
    switch (ClampAILevel(planet->nAILevel)) {
        case AI_EASY: HandleEasyAI(planet, world.pNPCs, world.pPlanets, world.pSubspace); break;
        case AI_HARD: HandlePlanAhead(index, world, trials); break;
        default: HandleAI(planet, world.pNPCs, world.pPlanets, world.pSubspace); break;
    }
}
