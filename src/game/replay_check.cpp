#include "game/replay_check.h"

#include <memory>

#include "game/turn_trace.h"
#include "replay/world_checksummer.h"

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
    setup.nLocalPlayer = header.nLocalPlayer;
    std::string reason;
    if (!SetUpGame(game, setup, &reason)) {
        if (why) *why = "the recorded mission cannot be played: " + reason;
        return false;
    }
    return true;
}

namespace {

// The turns of `reader` on the game it set up. A turn's checksum is worked
// out while the next turn plays; its verdict comes before the next turn's
// trace line, so what is printed and counted is as if each were checked at
// once. The checksummer watches the layers, so it lives only while they do.
void PlayBack(SGameState* game, SReplayReader* reader, const std::function<void(const std::string&)>& onTurn,
              SReplayCheck* check) {
    std::unique_ptr<IWorldChecksummer> checksum = MakeWorldChecksummer(reader->LayerHash());
    checksum->Start(game->action);
    uint64_t expected = reader->InitialChecksum();
    int checkedTurn = 0;
    STurnRecord record;
    uint64_t recorded = 0;
    for (;;) {
        std::string why;
        const int got = reader->NextTurn(&record, &recorded, &why);
        std::string line;
        if (got > 0) {
            StartActionPhase(game, record);
            while (StepActionPhase(game)) {
            }
            if (game->vPlanets[game->nLocalPlayer].bDead) game->bGameOver = true;
            AgeParticles(game);
            line = TurnTraceLine(*game, static_cast<int>(record.nTurn));
        }
        if (checksum->Result() != expected) {
            check->eOutcome = REPLAY_DIVERGES;
            check->nDivergedAt = checkedTurn;
            return;
        }
        if (got <= 0) {
            if (got < 0) {
                check->eOutcome = REPLAY_UNUSABLE;
                check->sWhy = why;
            }
            return;
        }
        check->nTurns++;
        onTurn(line);
        checksum->Start(game->action);
        expected = recorded;
        checkedTurn = static_cast<int>(record.nTurn);
    }
}

}  // namespace

SReplayCheck CheckReplay(const std::string& file, const std::function<void(const std::string&)>& onTurn) {
    SReplayCheck check;
    SReplayReader reader;
    if (!reader.Open(file, &check.sWhy)) return check;
    // Four colour maps make the state a quarter of a megabyte: keep it off the stack.
    std::unique_ptr<SGameState> game(new SGameState());
    if (!SetUpRecordedGame(game.get(), reader.Header(), &check.sWhy)) return check;
    check.eOutcome = REPLAY_MATCHES;
    PlayBack(game.get(), &reader, onTurn, &check);
    TearDownGame(game.get());
    return check;
}
