#include "game/replay_check.h"

#include <memory>

#include "game/turn_trace.h"
#include "replay/world_checksum.h"

bool SetUpRecordedGame(SGameState* game, const SGameHeader& header, std::string* why) {
    g_nGameType = header.nGameType;
    g_nMaxPoints = header.nMaxScore;
    g_fDamageMultiplier = header.fDamageMultiplier;
    SGameSetup setup;
    setup.sMissionFile = header.mission.sPath;
    setup.pMission = &header.mission;
    setup.vPlanets = header.vPlanets;
    setup.nNumComputerPlayers = static_cast<int>(header.vPlanets.size()) - 1;
    setup.nSeed = header.nSetupSeed;
    std::string reason;
    if (!SetUpGame(game, setup, &reason)) {
        if (why) *why = "the recorded mission cannot be played: " + reason;
        return false;
    }
    return true;
}

SReplayCheck CheckReplay(const std::string& file, const std::function<void(const std::string&)>& onTurn) {
    SReplayCheck check;
    SReplayReader reader;
    if (!reader.Open(file, &check.sWhy)) return check;
    // Four colour maps make the state a quarter of a megabyte: keep it off the stack.
    std::unique_ptr<SGameState> game(new SGameState());
    if (!SetUpRecordedGame(game.get(), reader.Header(), &check.sWhy)) return check;
    check.eOutcome = REPLAY_MATCHES;
    if (WorldChecksum(game->action) != reader.InitialChecksum()) {
        check.eOutcome = REPLAY_DIVERGES;
        check.nDivergedAt = 0;
    }
    STurnRecord record;
    uint64_t recorded = 0;
    while (check.eOutcome == REPLAY_MATCHES) {
        const int got = reader.NextTurn(&record, &recorded, &check.sWhy);
        if (got == 0) break;
        if (got < 0) {
            check.eOutcome = REPLAY_UNUSABLE;
            break;
        }
        StartActionPhase(game.get(), record);
        while (StepActionPhase(game.get())) {
        }
        if (game->vPlanets[game->nLocalPlayer].bDead) game->bGameOver = true;
        AgeParticles(game.get());
        check.nTurns++;
        onTurn(TurnTraceLine(*game, static_cast<int>(record.nTurn)));
        if (WorldChecksum(game->action) != recorded) {
            check.eOutcome = REPLAY_DIVERGES;
            check.nDivergedAt = static_cast<int>(record.nTurn);
        }
    }
    TearDownGame(game.get());
    return check;
}
