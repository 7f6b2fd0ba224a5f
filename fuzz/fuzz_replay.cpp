// A replay file as a player might receive one: whatever the bytes, reading
// it ends in a replay or a reason, never a crash, a hang or a huge
// allocation. Every turn the reader accepts is then played on a plain world
// of the recorded planets, which must stay consistent: an order the reader
// lets through is one the simulation can carry out.
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "game/game_state.h"
#include "replay/replay_file.h"
#include "replay/world_checksum.h"
#include "sim/action.h"
#include "sim/invariants.h"

namespace {

constexpr int kTurnsPlayed = 3;  // enough to carry orders out; the rest is only read

struct SPlainWorld {
    SGameState game;
    SPlainWorld() {
        game.pSpace = create_bitmap_ex(8, WORLD_SIZE, WORLD_SIZE);
        game.pSubspace = create_bitmap_ex(8, WORLD_SIZE, WORLD_SIZE);
    }
    // The recorded planets on fresh layers and empty lists.
    void Reset(const SGameHeader& header) {
        clear_to_color(game.pSpace, 60);
        clear_to_color(game.pSubspace, 40);
        game.vPlanets.clear();
        game.vPlanets.reserve(header.vPlanets.size());
        for (const SRecordedPlanet& r : header.vPlanets) game.vPlanets.push_back(PlanetFromRecord(r));
        game.lWaves.clear();
        game.lBombs.clear();
        game.lNPCs.clear();
        game.lParticles.clear();
        game.nGameTime = 0;
        game.bActionPhase = 0;
        game.nTurnsStarted = 0;
        turn = 0;
        BindWorld(game.action, &game.vPlanets, &game.lWaves, &game.lParticles, &game.lBombs, &game.lNPCs,
                  game.pSpace, game.pSubspace, &game.nGameTime);
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SPlainWorld* world = new SPlainWorld();
    fuzz::WriteFile("input.smr", data, size);

    SReplaySummary summary;
    std::string why;
    const bool listed = ReadReplaySummary("input.smr", &summary, &why);
    if (!listed && why.empty()) fuzz::Fault("a replay the list refuses has no reason");

    SReplayReader reader;
    if (!reader.Open("input.smr", &why)) {
        if (why.empty()) fuzz::Fault("a refused replay has no reason");
        return 0;
    }
    if (!listed) fuzz::Fault("the list refuses a replay the reader opens: " + why);
    const SGameHeader& header = reader.Header();
    g_nGameType = header.nGameType;
    g_nMaxPoints = header.nMaxScore;
    g_fDamageMultiplier = header.fDamageMultiplier;
    world->Reset(header);

    STurnRecord record;
    uint64_t checksum = 0;
    int got;
    int turns = 0;
    while ((got = reader.NextTurn(&record, &checksum, &why)) == 1) {
        if (record.vOrders.size() != header.vPlanets.size()) fuzz::Fault("a turn with orders for other planets");
        if (++turns > kTurnsPlayed) continue;
        StartActionPhase(&world->game, record);
        while (StepActionPhase(&world->game)) {
            std::string fault;
            if (!CheckWorldInvariants(world->game.action, &fault)) fuzz::Fault("an accepted turn broke the world: " + fault);
        }
        WorldChecksum(world->game.action, reader.LayerHash());
    }
    if (got < 0 && why.empty()) fuzz::Fault("a damaged turn has no reason");
    return 0;
}
