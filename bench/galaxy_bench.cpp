// Mission loading happens while the player waits on the loading screen.
#include <benchmark/benchmark.h>

#include <allegro.h>
#include <loadpng.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "galaxy/galaxy.h"
#include "galaxy/random.h"
#include "gfx/page.h"

namespace {

// The heaviest shipped mission: five octaves of turbulence on both layers.
const char* kHeaviestMission = "missions/spiral_arms.mis";
const char* kShape = STARMATTER_SOURCE_DIR "/tests/fixtures/missions/shape.png";

bool StartAllegro() {
    static bool started = false;
    if (!started) {
        // Another benchmark of this program may have started Allegro already;
        // a second install_allegro would tear its state down.
        if (!system_driver && install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return false;
        set_color_depth(8);
        register_png_file_type();
        started = true;
    }
    return true;
}

void BM_Psrand(benchmark::State& state) {
    int seed = 0;
    for (auto _ : state) {
        psrand(seed++);
        benchmark::DoNotOptimize(GetRandTableEntry(12345, 1));
    }
}
BENCHMARK(BM_Psrand)->Unit(benchmark::kMillisecond);

void BM_CreateGalaxy(benchmark::State& state) {
    if (!StartAllegro()) return state.SkipWithError("no Allegro");
    for (auto _ : state) {
        BITMAP* layer = CreateGalaxy(kShape);
        if (!layer) return state.SkipWithError("fixture image missing");
        destroy_bitmap(layer);
    }
}
BENCHMARK(BM_CreateGalaxy)->Unit(benchmark::kMillisecond);

// One layer's turbulence (psrand included) for 2..6 octaves.
void BM_PerturbGalaxy(benchmark::State& state) {
    if (!StartAllegro()) return state.SkipWithError("no Allegro");
    BITMAP* shape = CreateGalaxy(kShape);
    if (!shape) return state.SkipWithError("fixture image missing");
    for (auto _ : state) {
        state.PauseTiming();
        BITMAP* layer = create_bitmap_ex(8, shape->w, shape->h);
        blit(shape, layer, 0, 0, 0, 0, shape->w, shape->h);
        state.ResumeTiming();
        BITMAP* out = PerturbGalaxy(layer, 3, 60.0f, 256, 0.5f, static_cast<int>(state.range(0)));
        destroy_bitmap(out);
    }
    destroy_bitmap(shape);
}
BENCHMARK(BM_PerturbGalaxy)->DenseRange(2, 6, 1)->Unit(benchmark::kMillisecond);

// With range 1 the loading screen is drawn on an 800 by 600 page, as in the
// game (where each refresh also costs a blit to the screen); with 0 there is
// no page and only the building itself is measured.
void BM_LoadHeaviestMission(benchmark::State& state) {
    if (!StartAllegro()) return state.SkipWithError("no Allegro");
    if (chdir(STARMATTER_GAME_DIR) != 0) return state.SkipWithError("no game folder");
    BITMAP* page = state.range(0) ? create_bitmap(800, 600) : nullptr;
    SetDrawPage(page);
    for (auto _ : state) {
        std::vector<SPoint> points;
        BITMAP *space = nullptr, *subspace = nullptr;
        if (!LoadMission(kHeaviestMission, &points, &space, &subspace))
            return state.SkipWithError(GetMissionError());
        destroy_bitmap(space);
        destroy_bitmap(subspace);
    }
    SetDrawPage(nullptr);
    if (page) destroy_bitmap(page);
}
BENCHMARK(BM_LoadHeaviestMission)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
