// A whole windowless game as starmatter-autoplay plays it: open_field, seven
// computer players besides planet 0, Bounty to a limit nobody reaches, 300
// turns, mission load included. Reports turns per second.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "bench_allegro.h"
#include "game/autoplay.h"
#include "gfx/page.h"

namespace {

constexpr int kTurns = 300;

void BM_AutoplayBounty300Turns(benchmark::State& state) {
    if (!StartAllegroOnce()) return state.SkipWithError("no Allegro");
    if (chdir(STARMATTER_SOURCE_DIR "/data") != 0) return state.SkipWithError("no data folder");
    // The loading screen draws into a page nobody sees, as in the tool.
    BITMAP* page = create_bitmap(800, 600);
    SetDrawPage(page);
    SAutoplayOptions options;
    options.sMissionFile = "missions/open_field.mis";
    options.nBots = 7;
    options.nGameType = 1;
    options.nMaxScore = 1000;
    options.nTurns = kTurns;
    options.nSeed = 42;
    for (auto _ : state) {
        SAutoplayResult result;
        if (!PlayAutoGame(options, [](const std::string&) {}, &result) || result.nTurns != kTurns)
            state.SkipWithError("the game ended early or did not start");
        benchmark::DoNotOptimize(result.nFrames);
    }
    state.counters["turns_per_s"] =
        benchmark::Counter(static_cast<double>(kTurns) * state.iterations(), benchmark::Counter::kIsRate);
    SetDrawPage(nullptr);
    destroy_bitmap(page);
}
BENCHMARK(BM_AutoplayBounty300Turns)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
