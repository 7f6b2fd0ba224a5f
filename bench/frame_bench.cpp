// One whole frame of a game in a window (everything but the blit to the
// screen) at 1024x768, during a heavy action phase: eight planets with every
// weapon in flight, the background of both layers, the help overlay held.
// Reports the median frame and, as a counter, the worst one.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bench_allegro.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "gfx/layer_blend.h"
#include "gfx/page.h"
#include "input/input_functions.h"
#include "sim/planet.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Every planet fires the biggest thing its race has at its neighbour, with
// energy enough that the phase stays busy to its end.
void GiveHeavyOrders(SGameState& game) {
    PlanetVector& planets = game.vPlanets;
    for (size_t i = 0; i < planets.size(); i++) {
        SPlanet& p = planets[i];
        const SPlanet& target = planets[(i + 1) % planets.size()];
        p.nRace = static_cast<int>(i % 3);
        p.nEnergy = 400000;
        p.fWavePower = 400000.0f;
        p.bReady = true;
        bool subspace = (i / 3) % 2 == 1;
        if (p.nRace == 0) {
            SetIniWaveState(&p, target.nX, target.nY, subspace);
            SetWaveState(&p, 1.2f);
        } else if (p.nRace == 1) {
            SetBombState(&p, target.nX, target.nY, subspace, game.pSubspace);
        } else if (subspace) {
            SetIniBurstState(&p, target.nX, target.nY, true);
            SetBurstState(&p, 0.6f);
        } else {
            SetPodState(&p, target.nX, target.nY, game.pSubspace);
        }
    }
}

void BM_GameFrame(benchmark::State& state) {
    if (!StartAllegroOnce()) return state.SkipWithError("no Allegro");
    if (chdir(STARMATTER_SOURCE_DIR "/data") != 0) {
        state.SkipWithError("no data folder");
        return;
    }
    BITMAP* page = create_bitmap(kWidth, kHeight);
    SetDrawPage(page);

    std::unique_ptr<SGameState> game(new SGameState());
    SGameSetup setup;
    setup.sMissionFile = "missions/open_field.mis";
    setup.nNumComputerPlayers = 7;
    setup.nSeed = 5;
    setup.nScreenW = kWidth;
    setup.nScreenH = kHeight;
    std::string why;
    if (!SetUpGame(game.get(), setup, &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    LayOutGameButtons(kWidth, kHeight);
    g_fDamageMultiplier = 0.0f;  // nobody dies: the scene stays full
    game->nViewMode = 2;
    game->bAIDone = true;        // the orders below are the computer players' turn
    game->nViewX = game->vPlanets[0].nX - kWidth / 2;
    game->nViewY = game->vPlanets[0].nY - kHeight / 2;

    char keys[INPUT_NUM_KEYS];
    std::memset(keys, 0, sizeof keys);
    keys[KEY_F1] = 1;  // the help overlay is held all along
    double worst = 0.0;
    double inFlight = 0.0;
    for (auto _ : state) {
        if (!game->bActionPhase) {
            state.PauseTiming();
            GiveHeavyOrders(*game);
            StartActionPhase(game.get(), MakeTurnRecord(game.get()));
            // Warm the phase up so that waves are wide and fragments are out.
            for (int i = 0; i < 30; i++) StepActionPhase(game.get());
            game->bAIDone = true;
            state.ResumeTiming();
        }
        auto start = std::chrono::steady_clock::now();
        UpdateInputFrom(keys, 0, kWidth / 2, kHeight / 2, 0);
        GameFrame(*game);
        clear_bitmap(page);
        worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        game->bAIDone = true;
        inFlight += static_cast<double>(game->lWaves.size() + game->lBombs.size() + game->lNPCs.size());
    }
    state.counters["worst_ms"] = worst;
    // Waves, projectiles and probes on the field, on average over the frames.
    state.counters["in_flight"] = inFlight / static_cast<double>(state.iterations());
    TearDownGame(game.get());
    SetDrawPage(nullptr);
    destroy_bitmap(page);
    g_fDamageMultiplier = 1.0f;
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond)->Iterations(700)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

namespace {

// The background of view mode 2 at 1024x768 over two random layers: arg 0
// is Allegro's two passes (blit, then draw_trans_sprite through the map),
// arg 1 the one pass the game draws it with.
void BM_BlendedBackground(benchmark::State& state) {
    if (!StartAllegroOnce()) return state.SkipWithError("no Allegro");
    BITMAP* space = create_bitmap(WORLD_SIZE, WORLD_SIZE);
    BITMAP* subspace = create_bitmap(WORLD_SIZE, WORLD_SIZE);
    BITMAP* page = create_bitmap(kWidth, kHeight);
    for (int y = 0; y < WORLD_SIZE; y++)
        for (int x = 0; x < WORLD_SIZE; x++) {
            space->line[y][x] = static_cast<unsigned char>((x * 7 + y * 13) % 100);
            subspace->line[y][x] = static_cast<unsigned char>((x / 3 + y * 5) % 100);
        }
    std::unique_ptr<COLOR_MAP> map(new COLOR_MAP);
    CreateSubSpaceMap(*map, 0.5f, 10, 100);
    const int vx = 700, vy = 900;
    for (auto _ : state) {
        if (state.range(0) == 0) {
            blit(space, page, vx, vy, 0, 0, kWidth, kHeight);
            color_map = map.get();
            draw_trans_sprite(page, subspace, -vx, -vy);
        } else {
            DrawBlendedLayers(page, space, subspace, vx, vy, *map);
        }
        benchmark::DoNotOptimize(page->line[0][0]);
    }
    destroy_bitmap(page);
    destroy_bitmap(subspace);
    destroy_bitmap(space);
}
BENCHMARK(BM_BlendedBackground)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
