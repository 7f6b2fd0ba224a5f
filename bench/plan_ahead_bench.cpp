// The Hard computer players' thinking: one planning phase in which seven
// Hard planets each choose their order, on the shipped mission with eight
// start points, over the first turns of whole games (the human's planet
// rests). Each iteration is one such planning phase; the counters give the
// median and the worst of them, and how many trial frames a turn played.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <vector>

#include "ai/computer_player.h"
#include "bench_allegro.h"
#include "game/game_state.h"
#include "gfx/page.h"

namespace {

double ProcessCpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr int kTurnsPerGame = 40;
const unsigned kSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8};

struct SHardGame {
    std::unique_ptr<SGameState> game{new SGameState()};
    BITMAP* page = nullptr;
    unsigned seed = 0;
    long frame = 0;
    int turns = 0;

    bool Start(unsigned s) {
        seed = s;
        page = create_bitmap(640, 480);
        SetDrawPage(page);
        SGameSetup setup;
        setup.sMissionFile = "missions/open_field.mis";
        setup.nNumComputerPlayers = 7;
        setup.nAILevel = AI_HARD;
        setup.nSeed = s;
        g_nGameType = 0;
        g_nMaxPoints = 1000;
        std::string why;
        return SetUpGame(game.get(), setup, &why);
    }
    ~SHardGame() {
        TearDownGame(game.get());
        SetDrawPage(nullptr);
        if (page) destroy_bitmap(page);
    }

    int LivingComputers() const {
        int n = 0;
        for (const SPlanet& p : game->vPlanets) n += p.bAI && !p.bDead;
        return n;
    }

    // The action phase that follows, as the autoplay plays it.
    void PlayPhase() {
        game->vPlanets[game->nLocalPlayer].bReady = true;
        if (!AllLivingReady(*game)) {
            for (SPlanet& p : game->vPlanets) p.bReady = true;
        }
        srand(seed + static_cast<unsigned>(frame++));
        StartActionPhase(game.get(), MakeTurnRecord(game.get()));
        while (true) {
            srand(seed + static_cast<unsigned>(frame++));
            if (!StepActionPhase(game.get())) break;
        }
        turns++;
    }
};

void BM_HardTurnOfSevenPlayers(benchmark::State& state) {
    if (!StartAllegroOnce()) return state.SkipWithError("no Allegro");
    if (chdir(STARMATTER_SOURCE_DIR "/data") != 0) return state.SkipWithError("no data folder");

    std::vector<double> turns;
    std::vector<double> cpus;
    std::vector<double> frames;
    std::unique_ptr<SHardGame> game;
    size_t nextSeed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!game || game->turns >= kTurnsPerGame || game->LivingComputers() < 2) {
            game.reset(new SHardGame());
            if (!game->Start(kSeeds[nextSeed++ % (sizeof(kSeeds) / sizeof(kSeeds[0]))]))
                return state.SkipWithError("the mission did not load");
        }
        srand(game->seed + static_cast<unsigned>(game->frame++));
        long before = game->game->trials[0].lFramesPlayed + game->game->trials[1].lFramesPlayed;
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        double cpuStart = ProcessCpuSeconds();
        RunComputerPlayers(game->game.get());
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        double cpu = ProcessCpuSeconds() - cpuStart;
        state.PauseTiming();
        turns.push_back(took.count());
        cpus.push_back(cpu);
        frames.push_back(static_cast<double>(game->game->trials[0].lFramesPlayed + game->game->trials[1].lFramesPlayed - before));
        state.SetIterationTime(took.count());
        game->PlayPhase();
        state.ResumeTiming();
    }
    std::vector<double> sorted = turns;
    std::sort(sorted.begin(), sorted.end());
    std::sort(frames.begin(), frames.end());
    std::sort(cpus.begin(), cpus.end());
    state.counters["median_turn_ms"] = sorted[sorted.size() / 2] * 1e3;
    state.counters["worst_turn_ms"] = sorted.back() * 1e3;
    // Processor time of both threads: what the machine's other work does not
    // inflate; on an idle machine the wall time is about half of it.
    state.counters["median_turn_cpu_ms"] = cpus[cpus.size() / 2] * 1e3;
    state.counters["worst_turn_cpu_ms"] = cpus.back() * 1e3;
    state.counters["median_trial_frames"] = frames[frames.size() / 2];
    state.counters["most_trial_frames"] = frames.back();
}
// Games of up to 40 turns (fewer once one computer planet is left), each
// seed once.
BENCHMARK(BM_HardTurnOfSevenPlayers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(160);

}  // namespace
