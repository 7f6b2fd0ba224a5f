/*
 * Tests how galaxy layers are built: grey levels scaled to 0–99, shape images turned grey, a shape
 * image enlarged into a WORLD_SIZE layer with bilinear cells, turbulence, astro brushes, the
 * loading headline and layers taken again from the layer pool. The turbulence tests check
 * PerturbGalaxy pixel by pixel against ReferencePerturb, the same steps written out plainly.
 * PerlinNoise_2D reads the global g_nSeed, so the tests also check the value it is left with. Each
 * test creates its own bitmaps and destroys those it still holds.
 */
#include <gtest/gtest.h>

#include <allegro.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>

#include "galaxy/galaxy.h"
#include "galaxy/layer_pool.h"
#include "galaxy_fixtures.h"
#include "galaxy/random.h"
#include "galaxy/shape_image.h"
#include "shared/world.h"

namespace {

// CreateGalaxy is expected to write levels only where both x and y are below this. From here to
// WORLD_SIZE the layer stays 0.
constexpr int kCovered = 2032;  // 127 cells of 16 pixels

// Gives an 8-bit layer of levels 0 to 99. It reseeds the C library's global rand state, so equal
// seeds give equal layers within one run.
BITMAP* RandomLayer(int w, int h, unsigned seed) {
    BITMAP* b = create_bitmap_ex(8, w, h);
    std::srand(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->line[y][x] = static_cast<unsigned char>(std::rand() % 100);
    return b;
}

// Bitmaps of different sizes are never equal. Otherwise the pixels are compared row by row,
// stopping at the first difference.
bool SameBitmap(BITMAP* a, BITMAP* b) {
    if (a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            if (a->line[y][x] != b->line[y][x]) return false;
    return true;
}

// The turbulence as plainly as it can be written: one noise call per
// channel and pixel, getpixel and putpixel, truncation and clamping in int.
BITMAP* ReferencePerturb(BITMAP* layer, int seed, float amplitude, int scale, float persistence,
                         int octaves) {
    const int w = layer->w, h = layer->h;
    BITMAP* out = create_bitmap_ex(8, w, h);
    // Seeded once for the whole layer, not once per pixel, as PerturbGalaxy is expected to do.
    psrand(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float fx = static_cast<float>(x) / scale;
            const float fy = static_cast<float>(y) / scale;
            // Seed 0 drives the x displacement and seed 1 the y displacement, so the two
            // directions come from different noise fields.
            g_nSeed = 0;
            // The cast truncates toward zero. For example, noise 0.1 with amplitude 30 at x 10
            // gives 13, while -0.05 at x 0 gives -1.5, which truncates to -1 and the clamp below
            // makes 0.
            int dx = static_cast<int>(PerlinNoise_2D(fx, fy, persistence, octaves) * amplitude + x);
            g_nSeed = 1;
            int dy = static_cast<int>(PerlinNoise_2D(fx, fy, persistence, octaves) * amplitude + y);
            if (dx < 0) dx = 0;
            if (dy < 0) dy = 0;
            if (dx >= w) dx = w - 1;
            if (dy >= h) dy = h - 1;
            // Each output pixel takes the source pixel at its displaced and clamped position.
            putpixel(out, x, y, getpixel(layer, dx, dy));
        }
    return out;
}

}  // namespace

// Level g*100/256, rounded down. Grey 128 gives 50, grey 255 gives 99.6, so 99, and grey 41 gives
// 16.01, so 16.
TEST(GreyLevels, ScaleToZeroToNinetyNine) {
    BITMAP* b = create_bitmap_ex(8, 256, 1);
    for (int g = 0; g < 256; ++g) b->line[0][g] = static_cast<unsigned char>(g);
    ConvertGrayToIdx(b);
    for (int g = 0; g < 256; ++g)
        EXPECT_EQ(b->line[0][g], static_cast<int>(g / 256.0 * 100)) << "grey " << g;
    EXPECT_EQ(b->line[0][128], 50);
    EXPECT_EQ(b->line[0][255], 99);
    EXPECT_EQ(b->line[0][41], 16);
    destroy_bitmap(b);
}

TEST(ShapeImages, ColourAndPaletteImagesBecomeGrey) {
    const std::string dir = testing::TempDir();
    // True colour: grey stays itself, colours go by luminance.
    BITMAP* rgb = create_bitmap_ex(24, 128, 128);
    clear_to_color(rgb, makecol_depth(24, 200, 200, 200));
    putpixel(rgb, 1, 0, makecol_depth(24, 255, 0, 0));
    putpixel(rgb, 2, 0, makecol_depth(24, 0, 0, 255));
    const std::string rgbFile = dir + "/shape_rgb.png";
    ASSERT_EQ(save_bitmap(rgbFile.c_str(), rgb, nullptr), 0);
    destroy_bitmap(rgb);
    BITMAP* grey = LoadShapeImage(rgbFile.c_str(), nullptr);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(bitmap_color_depth(grey), 8);
    EXPECT_EQ(grey->line[0][0], 200);
    EXPECT_EQ(grey->line[0][1], 76);
    EXPECT_EQ(grey->line[0][2], 29);
    destroy_bitmap(grey);

    // 8 bits with the plain grey ramp: the index is the grey level, all 256
    // of them (the palette itself holds only 64 steps).
    PALETTE pal;
    // The 6-bit components step once every four indices (0,0,0,0,1,…). The loader must still
    // recognise this as the plain ramp and keep each index as its own grey.
    for (int i = 0; i < 256; ++i) pal[i].r = pal[i].g = pal[i].b = static_cast<unsigned char>(i >> 2);
    BITMAP* idx = create_bitmap_ex(8, 256, 128);
    for (int x = 0; x < 256; ++x) idx->line[0][x] = static_cast<unsigned char>(x);
    const std::string rampFile = dir + "/shape_ramp.bmp";
    ASSERT_EQ(save_bitmap(rampFile.c_str(), idx, pal), 0);
    grey = LoadShapeImage(rampFile.c_str(), nullptr);
    ASSERT_NE(grey, nullptr);
    for (int x = 0; x < 256; ++x) ASSERT_EQ(grey->line[0][x], x);
    destroy_bitmap(grey);

    // Any other palette: the grey of the colour each index shows.
    for (int i = 0; i < 256; ++i) pal[i].r = pal[i].g = pal[i].b = static_cast<unsigned char>(63 - (i >> 2));
    const std::string invFile = dir + "/shape_inverse.bmp";
    ASSERT_EQ(save_bitmap(invFile.c_str(), idx, pal), 0);
    destroy_bitmap(idx);
    grey = LoadShapeImage(invFile.c_str(), nullptr);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->line[0][0], 255);
    EXPECT_EQ(grey->line[0][255], 0);
    destroy_bitmap(grey);

    std::string error;
    // The reason for a failed load must name the file.
    EXPECT_EQ(LoadShapeImage(FixtureImage("nothere.png").c_str(), &error), nullptr);
    EXPECT_NE(error.find("nothere.png"), std::string::npos);
}

TEST(CreateGalaxy, UniformImagesFillTheCoveredSquareAndLeaveTheStripEmpty) {
    const struct {
        const char* image;
        int level;
    } cases[] = {{"grey128.png", 50}, {"white.png", 99}};
    for (const auto& c : cases) {
        BITMAP* layer = CreateGalaxy(FixtureImage(c.image).c_str());
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(layer->w, WORLD_SIZE);
        ASSERT_EQ(layer->h, WORLD_SIZE);
        int wrong = 0;
        for (int y = 0; y < WORLD_SIZE; ++y)
            for (int x = 0; x < WORLD_SIZE; ++x) {
                // Inside the covered square every pixel holds the image's single level. Outside it
                // every pixel must be 0.
                const int want = (x < kCovered && y < kCovered) ? c.level : 0;
                wrong += layer->line[y][x] != want;
            }
        EXPECT_EQ(wrong, 0) << c.image;
        destroy_bitmap(layer);
    }
}

TEST(CreateGalaxy, BlendsEachCellBilinearly) {
    // steps.png alternates levels 0 and 16 like a chessboard.
    BITMAP* layer = CreateGalaxy(FixtureImage("steps.png").c_str());
    ASSERT_NE(layer, nullptr);
    for (int l = 0; l < 16; ++l) {
        EXPECT_EQ(layer->line[0][l], l);            // 0 -> 16 along x
        EXPECT_EQ(layer->line[0][16 + l], 16 - l);  // 16 -> 0 in the next cell
        EXPECT_EQ(layer->line[l][0], l);            // 0 -> 16 down
    }
    // All four corners of this cell sit 8 pixels away along each axis from samples of 0 and 16, so
    // the blend is their mean, 8.
    EXPECT_EQ(layer->line[8][8], 8);  // the saddle in the middle of a cell
    // At x 12 the top edge has reached 12 and the bottom edge has fallen to 16-12 = 4. Four of
    // sixteen rows down gives 12 + (4-12)*4/16 = 10.
    EXPECT_EQ(layer->line[4][12], 10);  // top 12, bottom 4, a quarter of the way down
    destroy_bitmap(layer);
}

// A missing file and an image below the minimum size are both refused with nullptr, by the full
// layer builder and by the thumbnail alike.
TEST(CreateGalaxy, RefusesMissingAndSmallImages) {
    EXPECT_EQ(CreateGalaxy(FixtureImage("nothere.png").c_str()), nullptr);
    EXPECT_EQ(CreateGalaxy(FixtureImage("small.png").c_str()), nullptr);
    EXPECT_EQ(CreateGalaxyThumb(FixtureImage("nothere.png").c_str()), nullptr);
    EXPECT_EQ(CreateGalaxyThumb(FixtureImage("small.png").c_str()), nullptr);
}

TEST(CreateGalaxyThumb, IsTheUsedCornerOfTheImageInLevels) {
    // Only the top-left SHAPE_SIZE square of the wider image is used.
    BITMAP* thumb = CreateGalaxyThumb(FixtureImage("wide.png").c_str());  // 200 by 130
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->w, SHAPE_SIZE);
    EXPECT_EQ(thumb->h, SHAPE_SIZE);
    // x*25/64 is x*100/256 in integers, the level that grey x gets from the grey-to-level scaling.
    for (int x = 0; x < SHAPE_SIZE; ++x) ASSERT_EQ(thumb->line[127][x], x * 25 / 64);
    destroy_bitmap(thumb);
}

TEST(PerturbGalaxy, MatchesThePlainAlgorithmPixelForPixel) {
    const struct {
        int seed;
        float amplitude;
        int scale;
        float persistence;
        int octaves;
    } cases[] = {
        {5, 30.0f, 7, 0.7f, 5},      // pushes past every edge
        {19, -12.5f, 64, 0.5f, 3},   // negative amplitude, seed row 19 then 0
        {2, 80.0f, 1, 0.9f, 8},      // scale 1: large noise coordinates
        {0, 40.0f, 300, 1.5f, 2},
    };
    for (const auto& c : cases) {
        // A fresh source is made for each case. After PerturbGalaxy takes it, the test never uses
        // or destroys it again, which is why want is built from it first.
        BITMAP* source = RandomLayer(301, 257, 99);
        BITMAP* want = ReferencePerturb(source, c.seed, c.amplitude, c.scale, c.persistence, c.octaves);
        BITMAP* got = PerturbGalaxy(source, c.seed, c.amplitude, c.scale, c.persistence, c.octaves);
        ASSERT_NE(got, nullptr);
        EXPECT_TRUE(SameBitmap(got, want)) << "seed " << c.seed << " scale " << c.scale;
        // The reference leaves g_nSeed at 1 after its last y call, and PerturbGalaxy is expected
        // to leave the same value.
        EXPECT_EQ(g_nSeed, 1);
        destroy_bitmap(want);
        destroy_bitmap(got);
    }
}

TEST(PerturbGalaxy, ZeroAmplitudeOrOneOctaveIsAnExactCopy) {
    const struct {
        float amplitude;
        int octaves;
    } cases[] = {{0.0f, 5}, {50.0f, 1}, {50.0f, 0}};
    for (const auto& c : cases) {
        BITMAP* source = RandomLayer(200, 100, 3);
        BITMAP* copy = create_bitmap_ex(8, 200, 100);
        blit(source, copy, 0, 0, 0, 0, 200, 100);
        // Zero amplitude gives no displacement at all. With one octave or none, the output is
        // expected to be unchanged as well.
        BITMAP* out = PerturbGalaxy(source, 4, c.amplitude, 16, 0.5f, c.octaves);
        ASSERT_NE(out, nullptr);
        EXPECT_TRUE(SameBitmap(out, copy)) << c.amplitude << " " << c.octaves;
        destroy_bitmap(out);
        destroy_bitmap(copy);
    }
}

TEST(PerturbGalaxy, WildDisplacementsCopyTheNearestCorner) {
    const float amplitudes[] = {1e9f, -1e30f, std::numeric_limits<float>::infinity()};
    for (float amplitude : amplitudes) {
        const int w = 64, h = 48;
        BITMAP* source = create_bitmap_ex(8, w, h);
        clear_to_color(source, 2);
        // An interior of 1, a border of 2 and four distinct corner values 6 to 9. A copied corner
        // then shows exactly which corner the clamp reached.
        rectfill(source, 1, 1, w - 2, h - 2, 1);
        putpixel(source, 0, 0, 6);
        putpixel(source, w - 1, 0, 7);
        putpixel(source, 0, h - 1, 8);
        putpixel(source, w - 1, h - 1, 9);
        BITMAP* out = PerturbGalaxy(source, 8, amplitude, 8, 0.5f, 3);
        ASSERT_NE(out, nullptr);
        std::set<int> seen;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) seen.insert(out->line[y][x]);
        // Displacements this large push both coordinates past an edge, so no interior pixel may be
        // sampled. Each of the four corners must appear.
        EXPECT_EQ(seen.count(1), 0u) << amplitude;  // nothing from inside
        for (int corner = 6; corner <= 9; ++corner) EXPECT_EQ(seen.count(corner), 1u) << amplitude;
        destroy_bitmap(out);
    }
}

TEST(AstroBrush, RadialRampFromCentreToRim) {
    // The brush is a square twice the radius wide, with 127 at the centre falling to 0 at the rim.
    // The exponent 2.0 sets how steeply it falls, giving the ring values below.
    BITMAP* brush = CreateAstroBrush(40, 127, 0, 2.0f);
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->w, 80);
    EXPECT_EQ(brush->h, 80);
    EXPECT_EQ(getpixel(brush, 40, 40), 127);
    // The corner lies outside the radius and stays 0.
    EXPECT_EQ(getpixel(brush, 0, 0), 0);
    const struct {
        int radius, value;
    } ring[] = {{1, 98}, {10, 42}, {20, 17}, {30, 4}, {39, 0}};
    for (const auto& r : ring) {
        EXPECT_EQ(getpixel(brush, 40 + r.radius, 40), r.value) << "radius " << r.radius;
        EXPECT_EQ(getpixel(brush, 40, 40 - r.radius), r.value) << "radius " << r.radius;
    }
    destroy_bitmap(brush);

    // A rim value above the centre value makes a hollow ring.
    brush = CreateAstroBrush(10, 0, 90, 1.0f);
    EXPECT_EQ(getpixel(brush, 10, 10), 0);
    // With exponent 1.0, radius 9 of 10 gives nine tenths of the way from 0 to 90, which is 81.
    EXPECT_EQ(getpixel(brush, 19, 10), 81);
    destroy_bitmap(brush);
}

TEST(LoadingScreen, HeadlineFollowsTheGameType) {
    // g_nGameType is global, so it is restored at the end to keep the other tests unaffected.
    const int old = g_nGameType;
    g_nGameType = 0;
    EXPECT_STREQ(GetLoadingHeadline(), "DeathMatch: Destroy all of your opponents to win!");
    g_nGameType = 1;
    EXPECT_STREQ(GetLoadingHeadline(),
                 "Bounty: Destroy as many of the bounty circles as you can. Planet that reaches the "
                 "score limit wins.");
    g_nGameType = old;
}

// Layers kept from an earlier game still hold its levels: what a load builds
// on them must not show any of it, with or without turbulence.
TEST(LayerPool, KeptBitmapsGiveTheSameLayersAsNewOnes) {
    // A full path, because this test does not change the working directory.
    const std::string shape = std::string(STARMATTER_SOURCE_DIR) + "/tests/fixtures/missions/shape.png";
    // Starts from an empty pool so that the first CreateGalaxy gets new bitmaps.
    EmptyLayerPool();
    BITMAP* fresh = CreateGalaxy(shape.c_str());
    ASSERT_NE(fresh, nullptr);
    // Copied now because fresh is handed to PerturbGalaxy and not used afterwards.
    BITMAP* freshCopy = create_bitmap_ex(8, fresh->w, fresh->h);
    blit(fresh, freshCopy, 0, 0, 0, 0, fresh->w, fresh->h);
    BITMAP* freshPerturbed = PerturbGalaxy(fresh, 3, 24.0f, 64, 0.5f, 4);
    // Three WORLD_SIZE bitmaps filled with 77, 78 and 79 go back to the pool. The next
    // CreateGalaxy then builds on a dirty bitmap.
    for (int i = 0; i < 3; ++i) {
        BITMAP* junk = create_bitmap_ex(8, WORLD_SIZE, WORLD_SIZE);
        clear_to_color(junk, 77 + i);
        ReleaseLayer(junk);
    }
    BITMAP* reused = CreateGalaxy(shape.c_str());
    ASSERT_NE(reused, nullptr);
    // Every pixel, the empty strip included, must be rewritten.
    EXPECT_TRUE(SameBitmap(reused, freshCopy));
    BITMAP* reusedPerturbed = PerturbGalaxy(reused, 3, 24.0f, 64, 0.5f, 4);
    EXPECT_TRUE(SameBitmap(reusedPerturbed, freshPerturbed));
    destroy_bitmap(freshCopy);
    destroy_bitmap(freshPerturbed);
    destroy_bitmap(reusedPerturbed);
    // Leaves the pool empty for later tests.
    EmptyLayerPool();
}
