#include "game/autoplay.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "game/game_state.h"
#include "sim/invariants.h"

namespace {

std::string TurnLine(const SGameState& game, int turnNumber) {
    std::string line = "turn " + std::to_string(turnNumber) + " alive " +
                       std::to_string(CountLivingPlanets(game));
    char part[160];
    for (size_t i = 0; i < game.vPlanets.size(); i++) {
        const SPlanet& p = game.vPlanets[i];
        std::snprintf(part, sizeof(part), " | %zu%s e=%d sh=%d/%d g=%d score=%d", i,
                      p.bDead ? " dead" : "", p.nEnergy, p.nShieldCharge, p.nShields,
                      p.nGenerators, p.nScore);
        line += part;
    }
    return line;
}

int Winner(const SGameState& game) {
    for (size_t i = 0; i < game.vPlanets.size(); i++) {
        if (game.vPlanets[i].nScore >= g_nMaxPoints) return static_cast<int>(i);
    }
    int living = -1;
    for (size_t i = 0; i < game.vPlanets.size(); i++) {
        if (game.vPlanets[i].bDead) continue;
        if (living >= 0) return -1;
        living = static_cast<int>(i);
    }
    return living;
}

}  // namespace

bool PlayAutoGame(const SAutoplayOptions& options, const std::function<void(const std::string&)>& onTurn,
                  SAutoplayResult* result) {
    g_nGameType = options.nGameType;
    g_nMaxPoints = options.nMaxScore;

    SGameSetup setup;
    setup.sMissionFile = options.sMissionFile;
    setup.nNumComputerPlayers = options.nBots;
    setup.bLocalIsAI = true;
    setup.nSeed = options.nSeed;
    setup.vAILevels = options.vLevels;
    // Four colour maps make the state a quarter of a megabyte: keep it off the stack.
    std::unique_ptr<SGameState> game(new SGameState());
    if (!SetUpGame(game.get(), setup, &result->sError)) return false;
    for (size_t i = 0; i < options.vRaces.size() && i < game->vPlanets.size(); i++) {
        game->vPlanets[i].nRace = options.vRaces[i];
    }

    // The frame steps of the windowed game, without input, drawing or waiting.
    while (!game->bGameOver && result->nTurns < options.nTurns) {
        srand(options.nSeed + static_cast<unsigned>(result->nFrames));
        result->nFrames++;
        if (game->bActionPhase) {
            bool phaseGoesOn = StepActionPhase(game.get());
            std::string why;
            if (!CheckWorldInvariants(game->action, &why)) {
                if (result->nInvariantFaults++ == 0) result->sFirstFault = why;
            }
            if (!phaseGoesOn) {
                result->nTurns++;
                onTurn(TurnLine(*game, result->nTurns));
            }
        }
        if (game->vPlanets[game->nLocalPlayer].bDead) game->bGameOver = true;
        if (!game->bActionPhase && AllLivingReady(*game)) {
            StartActionPhase(game.get());
        } else if (!game->bActionPhase && game->bAIDone) {
            result->bStalled = true;
            break;
        }
        if (!game->bActionPhase && !game->bAIDone) RunComputerPlayers(game.get());
        AgeParticles(game.get());
    }

    result->bGameOver = game->bGameOver;
    result->nWinner = Winner(*game);
    for (const SPlanet& p : game->vPlanets) {
        result->vScores.push_back(p.nScore);
        result->vNames.push_back(p.sName);
        result->vLevels.push_back(p.nAILevel);
    }
    TearDownGame(game.get());
    return true;
}
