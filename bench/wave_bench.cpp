// One wave move at three radii over a half circle, and one harvest at the
// two usual disc sizes, with a count of heap allocations per iteration.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "bench_allegro.h"
#include "sim/arc.h"
#include "sim/starmatter.h"
#include "sim/wave.h"

namespace {
std::atomic<long> g_allocations{0};
}

// Out of line, so that the compiler pairs each free with this malloc.
__attribute__((noinline)) void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The standard library asks for some buffers without exceptions
// (std::stable_sort): they are freed by the delete below as well.
__attribute__((noinline)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Larger than the world, so that even the radius-1500 front lies wholly
// inside and every one of its pixels is worked on: the worst case.
constexpr int kLayerSize = 3072;

struct Layers {
    BITMAP* space;
    BITMAP* subspace;
    Layers() {
        StartAllegroOnce();
        space = create_bitmap(kLayerSize, kLayerSize);
        subspace = create_bitmap(kLayerSize, kLayerSize);
        clear_to_color(space, 60);
        clear_to_color(subspace, 90);
    }
    ~Layers() {
        destroy_bitmap(space);
        destroy_bitmap(subspace);
    }
};

int FrontSamples(int r, float from, float to) {
    int nTo = 0, nFrom = 0;
    get_arc_indicies(r, from, to, &nTo, &nFrom);
    return get_correct_index(nTo, nFrom, nTo, get_circle_circumference(r)) + 1;
}

void BM_MoveWaveHalfCircle(benchmark::State& state) {
    const int radius = static_cast<int>(state.range(0));
    Layers layers;
    PlanetVector planets(8);
    for (int i = 0; i < 8; i++) {
        planets[i].nX = 100 + i * 300;
        planets[i].nY = 100;  // off the front: the pass over them is paid, no hit
    }
    NPCList npcs;
    SWave wave;
    wave.nX = kLayerSize / 2;
    wave.nY = kLayerSize / 2;
    wave.fAngleFrom = 0.0f;
    wave.fAngleTo = 3.14159f;
    const int before = FrontSamples(radius - 1, wave.fAngleFrom, wave.fAngleTo);
    auto reset = [&] {
        // Back to the front of the radius before, at a strength that keeps
        // every pixel busy; the array keeps its capacity.
        wave.nRadius = radius - 1;
        wave.vfStrength.resize(before);
        std::fill(wave.vfStrength.begin(), wave.vfStrength.end(), 5000.0f);
    };
    reset();
    MoveWave(&planets, &npcs, &wave, layers.space, layers.subspace);  // warm: grows the scratch array
    const long allocationsBefore = g_allocations.load();
    for (auto _ : state) {
        reset();
        MoveWave(&planets, &npcs, &wave, layers.space, layers.subspace);
        benchmark::DoNotOptimize(wave.nPower);
    }
    state.counters["allocs_per_move"] =
        static_cast<double>(g_allocations.load() - allocationsBefore) / static_cast<double>(state.iterations());
    state.counters["front_samples"] = static_cast<double>(wave.vfStrength.size());
}
BENCHMARK(BM_MoveWaveHalfCircle)->Arg(100)->Arg(500)->Arg(1500)->Unit(benchmark::kMicrosecond);

void BM_HarvestStarMatter(benchmark::State& state) {
    const int R = static_cast<int>(state.range(0));
    Layers layers;
    const int c = kLayerSize / 2;
    int remaining = 0;
    auto refill = [&] {
        // Full matter again under the disc, so every harvest does full work.
        for (int y = c - R; y <= c + R; y++) std::memset(&layers.space->line[y][c - R], 60, 2 * R + 1);
    };
    HarvestStarMatter(layers.space, c, c, R, &remaining);
    const long allocationsBefore = g_allocations.load();
    for (auto _ : state) {
        refill();
        benchmark::DoNotOptimize(HarvestStarMatter(layers.space, c, c, R, &remaining));
    }
    state.counters["allocs_per_harvest"] =
        static_cast<double>(g_allocations.load() - allocationsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HarvestStarMatter)->Arg(14)->Arg(42)->Unit(benchmark::kMicrosecond);

}  // namespace
