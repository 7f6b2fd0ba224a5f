/*
 * Runs one computer-only game until it ends, reaches the turn limit or stalls. It uses the same
 * set-up, frame steps and tear-down as the windowed game and can record a replay. Each frame
 * reseeds the standard generator, then either steps the action phase or lets the computer players
 * plan; world invariants are checked after action frames. Results are gathered into
 * SAutoplayResult before the game is torn down.
 */
#include "game/autoplay.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "game/game_state.h"
#include "game/turn_trace.h"
#include "replay/replay_file.h"
#include "replay/world_checksum.h"
#include "sim/invariants.h"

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
    // Races replace the drawn ones only for planets that exist; extra entries in vRaces are
    // ignored.
    for (size_t i = 0; i < options.vRaces.size() && i < game->vPlanets.size(); i++) {
        game->vPlanets[i].nRace = options.vRaces[i];
    }
    SReplayWriter recorder;
    if (!options.sRecordFile.empty()) {
        if (!recorder.Open(options.sRecordFile, MakeGameHeader(*game, setup), WorldChecksum(game->action),
                           &result->sError)) {
            TearDownGame(game.get());
            return false;
        }
        // The recorder lives on this stack frame and outlasts TearDownGame below.
        game->pRecorder = &recorder;
    }

    // The frame steps of the windowed game, without input, drawing or waiting.
    while (!game->bGameOver && result->nTurns < options.nTurns) {
        // The frame count is read before it is raised, so with seed 7 the frames use 7, 8, 9 and
        // so on.
        game->nFrameSeed = options.nSeed + static_cast<unsigned>(result->nFrames);
        srand(game->nFrameSeed);
        result->nFrames++;
        if (game->bActionPhase) {
            bool phaseGoesOn = StepActionPhase(game.get());
            std::string why;
            if (!CheckWorldInvariants(game->action, &why)) {
                // Every inconsistent action frame is counted, but only the first one's message is
                // kept.
                if (result->nInvariantFaults++ == 0) result->sFirstFault = why;
            }
            if (!phaseGoesOn) {
                result->nTurns++;
                onTurn(TurnTraceLine(*game, result->nTurns));
            }
        }
        if (game->vPlanets[game->nLocalPlayer].bDead) game->bGameOver = true;
        if (!game->bActionPhase && AllLivingReady(*game)) {
            StartActionPhase(game.get(), MakeTurnRecord(game.get()));
        } else if (!game->bActionPhase && game->bAIDone) {
            // In the planning phase the computer players are done, yet not every living planet is
            // ready, so no later frame would start a turn.
            result->bStalled = true;
            break;
        }
        if (!game->bActionPhase && !game->bAIDone) RunComputerPlayers(game.get());
        AgeParticles(game.get());
    }

    result->bGameOver = game->bGameOver;
    result->nWinner = GameWinner(*game);
    // A replay that cannot be written loses nothing of the game; the tool says so.
    if (recorder.IsOpen()) {
        const char* how = game->bGameOver ? "game over" : (result->bStalled ? "stalled" : "turn limit");
        // A failed Finish only fills sRecordError; the function still returns true.
        recorder.Finish(MakeReplayEnding(*game, recorder.TurnsWritten(), how), &result->sRecordError);
    }
    for (const SPlanet& p : game->vPlanets) {
        result->vScores.push_back(p.nScore);
        result->vNames.push_back(p.sName);
        result->vLevels.push_back(p.nAILevel);
    }
    TearDownGame(game.get());
    return true;
}
