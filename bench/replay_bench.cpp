// Recorded games against playing them: 100 turns of an eight-planet game
// played by autoplay, the same game's replay played back and checked turn by
// turn, and the replay only read. Each includes building the mission.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "bench_allegro.h"
#include "game/autoplay.h"
#include "game/replay_check.h"
#include "gfx/page.h"
#include "replay/replay_file.h"
#include "replay/world_checksum.h"

namespace {

constexpr int kTurns = 100;

SAutoplayOptions HundredTurns() {
    SAutoplayOptions options;
    options.sMissionFile = "missions/open_field.mis";
    options.nBots = 7;
    options.nGameType = 1;       // Bounty to a limit nobody reaches: all 100 turns are played
    options.nMaxScore = 100000;
    options.nTurns = kTurns;
    options.nSeed = 42;
    return options;
}

// Allegro, a page for the loading screen, the data folder, and the replay
// of the benchmark's game (recorded once).
const std::string& Prepare() {
    static std::string file;
    if (!file.empty()) return file;
    if (!StartAllegroOnce()) std::abort();
    static BITMAP* page = create_bitmap(800, 600);
    SetDrawPage(page);
    if (chdir(STARMATTER_SOURCE_DIR "/data") != 0) std::abort();
    file = "/tmp/starmatter_bench_replay.smr";
    SAutoplayOptions options = HundredTurns();
    options.sRecordFile = file;
    SAutoplayResult result;
    if (!PlayAutoGame(options, [](const std::string&) {}, &result) || result.nTurns != kTurns) std::abort();
    return file;
}

void BM_Autoplay100Turns(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        SAutoplayResult result;
        PlayAutoGame(HundredTurns(), [](const std::string&) {}, &result);
        benchmark::DoNotOptimize(result.nFrames);
    }
}
BENCHMARK(BM_Autoplay100Turns)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same game recorded as it is played: what made the replay.
void BM_AutoplayRecording100Turns(benchmark::State& state) {
    Prepare();
    SAutoplayOptions options = HundredTurns();
    options.sRecordFile = "/tmp/starmatter_bench_recording.smr";
    for (auto _ : state) {
        SAutoplayResult result;
        PlayAutoGame(options, [](const std::string&) {}, &result);
        benchmark::DoNotOptimize(result.nFrames);
    }
}
BENCHMARK(BM_AutoplayRecording100Turns)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Replay100Turns(benchmark::State& state) {
    const std::string& file = Prepare();
    for (auto _ : state) {
        SReplayCheck check = CheckReplay(file, [](const std::string&) {});
        if (check.eOutcome != REPLAY_MATCHES || check.nTurns != kTurns) state.SkipWithError("the replay does not match");
    }
}
BENCHMARK(BM_Replay100Turns)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReadReplay100Turns(benchmark::State& state) {
    const std::string& file = Prepare();
    for (auto _ : state) {
        SReplayReader reader;
        std::string why;
        if (!reader.Open(file, &why)) state.SkipWithError(why.c_str());
        STurnRecord record;
        uint64_t checksum = 0;
        int turns = 0;
        while (reader.NextTurn(&record, &checksum, &why) == 1) turns++;
        if (turns != kTurns) state.SkipWithError("turns missing");
    }
}
BENCHMARK(BM_ReadReplay100Turns)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One whole layer's checksum: the part of a recorded turn that reads the
// most memory. Argument: 1 rows in order (the first replay format), 2 tiles.
void BM_LayerChecksum(benchmark::State& state) {
    const ELayerHash kind = static_cast<ELayerHash>(state.range(0));
    Prepare();
    BITMAP* layer = create_bitmap_ex(8, 2048, 2048);
    for (int y = 0; y < 2048; ++y)
        for (int x = 0; x < 2048; ++x) layer->line[y][x] = static_cast<unsigned char>((x * 7 + y * 13) & 127);
    for (auto _ : state) benchmark::DoNotOptimize(LayerChecksum(layer, kind));
    state.SetBytesProcessed(state.iterations() * 2048 * 2048);
    destroy_bitmap(layer);
}
BENCHMARK(BM_LayerChecksum)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
