// A whole action phase (100 frames of Action) in a heavy scene: eight planets,
// each firing the largest weapon it can afford. Reports the median and the
// worst single frame besides the time of the phase.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "galaxy/random.h"
#include "sim/action.h"
#include "sim/planet.h"

namespace {

void StartAllegroOnce() {
    if (!system_driver) install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(8);
}

// Terrain with dense and open stretches and rich and poor matter, so that
// fronts lose strength unevenly and bombs pay varied costs.
void FillSyntheticLayers(BITMAP* space, BITMAP* subspace) {
    for (int y = 0; y < WORLD_SIZE; y++) {
        for (int x = 0; x < WORLD_SIZE; x++) {
            space->line[y][x] = static_cast<unsigned char>((x / 8 * 7 + y / 8 * 13) % 100);
            subspace->line[y][x] = static_cast<unsigned char>(50 + (x / 32 * 11 + y / 32 * 5) % 50);
        }
    }
}

struct Scene {
    BITMAP* pristineSpace;
    BITMAP* pristineSubspace;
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

    Scene() {
        StartAllegroOnce();
        pristineSpace = create_bitmap(WORLD_SIZE, WORLD_SIZE);
        pristineSubspace = create_bitmap(WORLD_SIZE, WORLD_SIZE);
        FillSyntheticLayers(pristineSpace, pristineSubspace);
        space = create_bitmap(WORLD_SIZE, WORLD_SIZE);
        subspace = create_bitmap(WORLD_SIZE, WORLD_SIZE);
        for (BITMAP*& brush : brushes) brush = create_bitmap(8, 8);
        param.pPlanets = &planets;
        param.pWaves = &waves;
        param.pParticles = &particles;
        param.pBombs = &bombs;
        param.pNPCs = &npcs;
        param.pSpace = space;
        param.pSubspace = subspace;
        for (int i = 0; i < NUM_BRUSHES; i++) param.pBrushes[i] = brushes[i];
        param.pnGameTime = &gameTime;
    }
    ~Scene() {
        for (BITMAP* brush : brushes) destroy_bitmap(brush);
        destroy_bitmap(subspace);
        destroy_bitmap(space);
        destroy_bitmap(pristineSubspace);
        destroy_bitmap(pristineSpace);
    }

    // Eight planets on a ring around the centre, every one spending all its
    // energy: four full-circle waves (one into subspace), two bombs, a probe
    // and a burst.
    void Reset() {
        blit(pristineSpace, space, 0, 0, 0, 0, WORLD_SIZE, WORLD_SIZE);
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
        const int ring[8][2] = {{1024, 424}, {1448, 600}, {1624, 1024}, {1448, 1448},
                                {1024, 1624}, {600, 1448}, {424, 1024}, {600, 600}};
        const int races[8] = {0, 1, 2, 0, 1, 2, 0, 0};
        for (int i = 0; i < 8; i++) {
            SPlanet p;
            p.nX = ring[i][0];
            p.nY = ring[i][1];
            p.nRace = races[i];
            p.nEnergy = 500000;
            p.fWavePower = 500000.0f;
            p.nShieldCharge = 1000;
            planets.push_back(p);
        }
        for (int i = 0; i < 8; i++) {
            SPlanet* p = &planets[i];
            bool intoSubspace = i == 6 || i == 4 || i == 5;
            int cx = WORLD_SIZE / 2;
            switch (p->nRace) {
                case 0:
                    SetIniWaveState(p, cx, cx, intoSubspace);
                    SetWaveState(p, 3.14f);  // all but a sliver of the circle
                    break;
                case 1: SetBombState(p, cx, cx, intoSubspace, subspace); break;
                case 2:
                    if (intoSubspace) {
                        SetIniBurstState(p, cx, cx, true);
                        SetBurstState(p, 0.5f);
                    } else {
                        SetPodState(p, cx, cx, subspace);
                    }
                    break;
            }
        }
    }
};

void BM_ActionPhase(benchmark::State& state) {
    Scene scene;
    std::vector<double> frames;
    for (auto _ : state) {
        scene.Reset();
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
BENCHMARK(BM_ActionPhase)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
