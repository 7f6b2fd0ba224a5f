// A whole action phase (100 frames of Action) in a heavy scene: eight planets
// on a shipped mission, each firing the largest weapon it can afford. Reports the median and the
// worst single frame besides the time of the phase.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench_allegro.h"
#include "galaxy/galaxy.h"
#include "galaxy/random.h"
#include "gfx/page.h"
#include "sim/action.h"
#include "sim/planet.h"

namespace {

// The shipped mission with eight start points, loaded once: building its
// layers takes far longer than the phase measured.
const char* kMission = "missions/open_field.mis";

bool LoadLayers(BITMAP** space, BITMAP** subspace, std::vector<SPoint>* starts) {
    if (chdir(STARMATTER_SOURCE_DIR "/data") != 0) return false;
    // The loading screen draws on a page of its own.
    BITMAP* page = create_bitmap(640, 480);
    SetDrawPage(page);
    bool loaded = LoadMission(kMission, starts, space, subspace);
    SetDrawPage(nullptr);
    destroy_bitmap(page);
    return loaded && starts->size() >= 8;
}

struct Scene {
    BITMAP* pristineSpace = nullptr;
    BITMAP* pristineSubspace = nullptr;
    BITMAP* space;
    BITMAP* subspace;
    BITMAP* brushes[NUM_BRUSHES];
    PlanetVector planets;
    WaveList waves;
    BombList bombs;
    NPCList npcs;
    ParticleList particles;
    int gameTime = 0;
    ActionParam param;

    std::vector<SPoint> starts;
    bool bLoaded;

    Scene() {
        StartAllegroOnce();
        bLoaded = LoadLayers(&pristineSpace, &pristineSubspace, &starts);
        space = create_bitmap(WORLD_SIZE, WORLD_SIZE);
        subspace = create_bitmap(WORLD_SIZE, WORLD_SIZE);
        for (BITMAP*& brush : brushes) brush = create_bitmap(8, 8);
        BindWorld(param, &planets, &waves, &particles, &bombs, &npcs, space, subspace, &gameTime);
        for (int i = 0; i < NUM_BRUSHES; i++) param.pBrushes[i] = brushes[i];
    }
    ~Scene() {
        for (BITMAP* brush : brushes) destroy_bitmap(brush);
        destroy_bitmap(subspace);
        destroy_bitmap(space);
        if (pristineSubspace) destroy_bitmap(pristineSubspace);
        if (pristineSpace) destroy_bitmap(pristineSpace);
    }

    // Eight planets on the mission's start points, every one spending all its
    // energy at the planet four places on: four waves of all but a sliver of
    // the circle (one into subspace), two bombs (one into subspace), a probe
    // and a burst.
    // openSubspace: subspace fully open everywhere, so that no front loses
    // strength and the waves sweep on through the whole phase (the worst
    // case); otherwise the mission's own subspace.
    void Reset(bool openSubspace) {
        blit(pristineSpace, space, 0, 0, 0, 0, WORLD_SIZE, WORLD_SIZE);
        if (openSubspace)
            clear_to_color(subspace, 99);
        else
            blit(pristineSubspace, subspace, 0, 0, 0, 0, WORLD_SIZE, WORLD_SIZE);
        planets.clear();
        waves.clear();
        bombs.clear();
        npcs.clear();
        particles.clear();
        turn = 0;
        g_nGameType = 0;
        g_nSeed = 7;
        g_nStartPoint = 1000;
        const int races[8] = {0, 1, 2, 0, 1, 2, 0, 0};
        for (int i = 0; i < 8; i++) {
            SPlanet p;
            p.nX = starts[i].nX;
            p.nY = starts[i].nY;
            p.nRace = races[i];
            p.nEnergy = 500000;
            p.fWavePower = 500000.0f;
            p.nShieldCharge = 1000;
            planets.push_back(p);
        }
        for (int i = 0; i < 8; i++) {
            SPlanet* p = &planets[i];
            bool intoSubspace = i == 6 || i == 4 || i == 5;
            int tx = starts[(i + 4) % 8].nX;
            int ty = starts[(i + 4) % 8].nY;
            switch (p->nRace) {
                case 0:
                    SetIniWaveState(p, tx, ty, intoSubspace);
                    SetWaveState(p, 3.14f);  // all but a sliver of the circle
                    break;
                case 1: SetBombState(p, tx, ty, intoSubspace, subspace); break;
                case 2:
                    if (intoSubspace) {
                        SetIniBurstState(p, tx, ty, true);
                        SetBurstState(p, 0.5f);
                    } else {
                        SetPodState(p, tx, ty, subspace);
                    }
                    break;
            }
        }
    }
};

void BM_ActionPhase(benchmark::State& state) {
    Scene scene;
    if (!scene.bLoaded) return state.SkipWithError("the mission did not load");
    std::vector<double> frames;
    for (auto _ : state) {
        scene.Reset(state.range(0) == 1);
        double phase = 0;
        for (int frame = 0; frame < 100; frame++) {
            auto start = std::chrono::steady_clock::now();
            Action(scene.param);
            std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            frames.push_back(took.count());
            phase += took.count();
        }
        state.SetIterationTime(phase);
    }
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double f : frames) sum += f;
    state.counters["median_frame_ms"] = sorted[sorted.size() / 2] * 1e3;
    state.counters["worst_frame_ms"] = sorted.back() * 1e3;
    state.counters["mean_frame_ms"] = sum / frames.size() * 1e3;
    state.counters["waves_left"] = static_cast<double>(scene.waves.size());
    // The single worst frame is mostly the scheduler on a shared machine; the
    // heaviest frame of the phase is the frame number whose median is worst.
    double heaviest = 0;
    for (size_t i = 0; i < 100; i++) {
        std::vector<double> same;
        for (size_t k = i; k < frames.size(); k += 100) same.push_back(frames[k]);
        std::sort(same.begin(), same.end());
        heaviest = std::max(heaviest, same[same.size() / 2]);
    }
    state.counters["heaviest_frame_median_ms"] = heaviest * 1e3;
}
// Arg 0: the mission as shipped; arg 1: the same with open subspace.
BENCHMARK(BM_ActionPhase)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
