#include "sim/layer_watch.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "galaxy/random.h"
#include "sim/action.h"
#include "sim/planet.h"
#include "sim/starmatter.h"
#include "test_world.h"

namespace {

// A copy of a layer as it was, to compare with.
struct Pristine {
    TestLayer copy;
    explicit Pristine(BITMAP* layer) : copy(layer->w, layer->h, 0) { blit(layer, copy.bmp, 0, 0, 0, 0, layer->w, layer->h); }
};

bool Flagged(const SLayerWatch& watch, int x, int y) {
    return watch.vbWritten[static_cast<size_t>(y / LAYER_BLOCK_SIZE * watch.nBlocksX + x / LAYER_BLOCK_SIZE)] != 0;
}

// Every pixel that differs from the pristine copy lies in a flagged block;
// returns how many pixels changed.
long CheckChangesAreFlagged(const SLayerWatch& watch, BITMAP* layer, BITMAP* pristine, const std::string& what) {
    long changed = 0;
    for (int y = 0; y < layer->h; y++) {
        if (std::memcmp(layer->line[y], pristine->line[y], static_cast<size_t>(layer->w)) == 0) continue;
        for (int x = 0; x < layer->w; x++) {
            if (layer->line[y][x] == pristine->line[y][x]) continue;
            changed++;
            if (!Flagged(watch, x, y)) {
                ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") changed in a block nobody flagged";
                return changed;
            }
        }
    }
    return changed;
}

bool SameLayer(BITMAP* a, BITMAP* b) {
    for (int y = 0; y < a->h; y++)
        if (std::memcmp(a->line[y], b->line[y], static_cast<size_t>(a->w)) != 0) return false;
    return true;
}

// After a frame: what it changed (against `before`, the layer as the frame
// found it) is flagged, and copying the flagged blocks from `before` gives
// `before` back. `before` then becomes the layer as it is now.
long CheckFrame(const SLayerWatch& watch, BITMAP* before, const std::string& what) {
    BITMAP* layer = watch.pLayer;
    long changed = CheckChangesAreFlagged(watch, layer, before, what);
    TestLayer after(layer->w, layer->h, 0);
    blit(layer, after.bmp, 0, 0, 0, 0, layer->w, layer->h);
    CopyWrittenBlocks(watch, before);
    EXPECT_TRUE(SameLayer(layer, before)) << what;
    blit(after.bmp, layer, 0, 0, 0, 0, layer->w, layer->h);
    blit(layer, before, 0, 0, 0, 0, layer->w, layer->h);
    return changed;
}

void Wave(SPlanet& p, float from, float to, bool subspace, float power) {
    p.nState = subspace ? 2 : 1;
    p.fWavePower = power;
    p.nEnergy = static_cast<int>(power);
    p.fOrderAngle = from;
    p.fOrderParam = to;
}

}  // namespace

// A world of small layers (so that every frame can be compared whole) for
// the simulation's writers.
struct SmallWorld {
    static constexpr int kSize = 512;
    PlanetVector planets;
    WaveList waves;
    BombList bombs;
    NPCList npcs;
    ParticleList particles;
    TestLayer spaceLayer{kSize, kSize, 60};
    TestLayer subspaceLayer{kSize, kSize, 95};
    BITMAP* space = spaceLayer.bmp;
    BITMAP* subspace = subspaceLayer.bmp;
    int gameTime = 0;
    ActionParam param;

    SmallWorld() {
        planets.reserve(8);
        BindWorld(param, &planets, &waves, &particles, &bombs, &npcs, space, subspace, &gameTime);
        for (BITMAP*& brush : param.pBrushes) brush = create_bitmap_ex(8, 2, 2);
        turn = 0;
        g_nGameType = 0;
        g_fDamageMultiplier = 1.0f;
        g_nSeed = 0;
        g_nStartPoint = 0;
    }
    ~SmallWorld() {
        for (BITMAP* brush : param.pBrushes) destroy_bitmap(brush);
    }
    SmallWorld(const SmallWorld&) = delete;
    SmallWorld& operator=(const SmallWorld&) = delete;
    SPlanet& AddPlanet(int x, int y, int race = 0) {
        SPlanet p;
        p.nX = x;
        p.nY = y;
        p.nRace = race;
        planets.push_back(p);
        return planets.back();
    }
};

// Every frame, the simulation's writers (harvest, furrows of fragments and
// shots, wave fronts in both layers, arcs that wrap through angle 0, near
// the world's edges) only change pixels of blocks that frame flagged, and
// copying the flagged blocks back undoes them exactly.
TEST(LayerWatch, EveryPixelTheSimulationWritesLiesInAFlaggedBlock) {
    struct Case {
        const char* what;
        std::function<void(SmallWorld&)> set;
    } cases[] = {
        {"harvest in a corner, three generators", [](SmallWorld& w) { w.AddPlanet(3, 5).nGenerators = 3; }},
        {"narrow wave through angle 0, near the right edge",
         [](SmallWorld& w) { Wave(w.AddPlanet(470, 250), 6.2f, 0.08f, false, 200000); }},
        {"wave of nearly the whole ring, wrapping in one octant",
         [](SmallWorld& w) { Wave(w.AddPlanet(200, 300), 0.1f, 0.05f, false, 900000); }},
        {"wave in subspace, up and to the left",
         [](SmallWorld& w) { Wave(w.AddPlanet(300, 200), 3.5f, 4.3f, true, 300000); }},
        {"wave crossing a planet, ends in two octants",
         [](SmallWorld& w) {
             Wave(w.AddPlanet(250, 250), 0.7f, 2.4f, false, 400000);
             w.AddPlanet(250, 290);
         }},
        {"bomb bursting at the top edge",
         [](SmallWorld& w) {
             SPlanet& p = w.AddPlanet(300, 30, 1);
             p.nEnergy = 100000;
             p.fWavePower = 100000;
             SetBombState(&p, 300, -200, false, w.subspace);
         }},
        {"burst into subspace and a bomb in subspace",
         [](SmallWorld& w) {
             SPlanet& a = w.AddPlanet(400, 400, 2);
             a.nEnergy = 80000;
             a.fWavePower = 80000;
             SetIniBurstState(&a, 500, 400, true);
             SetBurstState(&a, 1.0f);
             SPlanet& b = w.AddPlanet(100, 400, 1);
             b.nEnergy = 80000;
             b.fWavePower = 80000;
             SetBombState(&b, 200, 450, true, w.subspace);
         }},
        {"probe shooting at a planet",
         [](SmallWorld& w) {
             SPlanet& p = w.AddPlanet(200, 100, 2);
             p.nEnergy = 150000;
             p.fWavePower = 150000;
             SetPodState(&p, 300, 100, w.subspace);
             w.AddPlanet(260, 120);
         }},
    };
    for (const Case& c : cases) {
        SmallWorld w;
        c.set(w);
        Pristine space(w.space);
        Pristine subspace(w.subspace);
        SLayerWatch spaceWatch;
        SLayerWatch subspaceWatch;
        ASSERT_TRUE(StartLayerWatch(&spaceWatch, w.space));
        ASSERT_TRUE(StartLayerWatch(&subspaceWatch, w.subspace));
        long changed = 0;
        for (int frame = 0; frame < 120 && !HasFailure(); frame++) {
            ClearLayerWatch(&spaceWatch);
            ClearLayerWatch(&subspaceWatch);
            Action(w.param);
            std::string what = std::string(c.what) + ", frame " + std::to_string(frame);
            changed += CheckFrame(spaceWatch, space.copy.bmp, what + ", space");
            changed += CheckFrame(subspaceWatch, subspace.copy.bmp, what + ", subspace");
        }
        StopLayerWatch(&spaceWatch);
        StopLayerWatch(&subspaceWatch);
        EXPECT_GT(changed, 0) << c.what << ": the scene changed nothing";
    }
}

TEST(LayerWatch, FlagsOnlyTheBlocksAWriteTouches) {
    TestLayer layer(WORLD_SIZE, WORLD_SIZE, 50);
    SLayerWatch watch;
    ASSERT_TRUE(StartLayerWatch(&watch, layer.bmp));
    EXPECT_EQ(watch.nBlocksX, WORLD_SIZE / LAYER_BLOCK_SIZE);
    EXPECT_TRUE(watch.vnWritten.empty());
    // A harvest of radius 14 at (100, 100) reaches x 87..113 and y 86..114:
    // blocks 2 and 3 both ways.
    HarvestStarMatter(layer.bmp, 100, 100, 14, nullptr);
    ASSERT_EQ(watch.vnWritten.size(), 4u);
    for (int block : watch.vnWritten) {
        int x, y, w, h;
        GetLayerBlock(watch, block, &x, &y, &w, &h);
        EXPECT_TRUE((x == 64 || x == 96) && (y == 64 || y == 96)) << x << ", " << y;
        EXPECT_EQ(w, LAYER_BLOCK_SIZE);
        EXPECT_EQ(h, LAYER_BLOCK_SIZE);
    }
    // The same blocks again are not listed twice; clearing forgets them.
    DestroyStars(layer.bmp, 90, 90, 2, 1.0f);
    EXPECT_EQ(watch.vnWritten.size(), 4u);
    ClearLayerWatch(&watch);
    EXPECT_TRUE(watch.vnWritten.empty());
    EXPECT_FALSE(Flagged(watch, 100, 100));
    // Writes off the layer flag nothing; half off, the part on it.
    NoteLayerWrite(layer.bmp, -50, -50, -1, -1);
    EXPECT_TRUE(watch.vnWritten.empty());
    NoteLayerWrite(layer.bmp, WORLD_SIZE - 3, -5, WORLD_SIZE + 10, 3);
    ASSERT_EQ(watch.vnWritten.size(), 1u);
    EXPECT_TRUE(Flagged(watch, WORLD_SIZE - 1, 0));
    StopLayerWatch(&watch);
    // Stopped: the flags stay, new writes are not seen.
    NoteLayerWrite(layer.bmp, 500, 500, 500, 500);
    EXPECT_EQ(watch.vnWritten.size(), 1u);
}

TEST(LayerWatch, SeveralWatchesUpToTheLimit) {
    TestLayer a(100, 70, 50);
    TestLayer b(100, 70, 50);
    SLayerWatch watches[MAX_LAYER_WATCHES + 1];
    for (int i = 0; i < MAX_LAYER_WATCHES; i++) ASSERT_TRUE(StartLayerWatch(&watches[i], i % 2 ? b.bmp : a.bmp));
    EXPECT_FALSE(StartLayerWatch(&watches[MAX_LAYER_WATCHES], a.bmp)) << "no room for one more";
    // Blocks of a layer whose size is no multiple of the block: the last
    // ones are cut by its edge.
    EXPECT_EQ(watches[0].nBlocksX, 4);
    EXPECT_EQ(watches[0].nBlocksY, 3);
    int x, y, w, h;
    GetLayerBlock(watches[0], 11, &x, &y, &w, &h);
    EXPECT_EQ(x, 96);
    EXPECT_EQ(y, 64);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 6);
    // Every watch of a layer sees its writes, no watch of another layer does.
    NoteLayerWrite(a.bmp, 99, 69, 99, 69);
    for (int i = 0; i < MAX_LAYER_WATCHES; i++) {
        EXPECT_EQ(watches[i].vnWritten.size(), i % 2 ? 0u : 1u) << i;
    }
    StopLayerWatch(&watches[0]);
    EXPECT_TRUE(StartLayerWatch(&watches[MAX_LAYER_WATCHES], a.bmp)) << "a stopped watch frees its place";
    for (SLayerWatch& watch : watches) StopLayerWatch(&watch);
}
