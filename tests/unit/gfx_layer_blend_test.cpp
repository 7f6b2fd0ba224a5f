/*
 * DrawBlendedLayers is checked against Allegro's reference path, which is a blit of the space
 * layer followed by draw_trans_sprite of the subspace layer through the same subspace map. Each
 * page size, view and clip setting is drawn both ways onto identically prepared pages, and the raw
 * bytes of the two results must match.
 */
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdlib>
#include <memory>

#include "gfx/layer_blend.h"
#include "gfx/page.h"
#include "shared/world.h"

namespace {

// Writes bytes straight into the line rows of an 8-bit bitmap. The fixed seed makes each layer
// repeatable, and different seeds make the two layers differ.
BITMAP* RandomBitmap(int w, int h, unsigned seed) {
    BITMAP* b = create_bitmap_ex(8, w, h);
    std::srand(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->line[y][x] = static_cast<unsigned char>(std::rand() % 256);
    return b;
}

// Compares raw bytes over a's size, so b must be at least as large as a.
bool SameBitmap(BITMAP* a, BITMAP* b) {
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            if (a->line[y][x] != b->line[y][x]) return false;
    return true;
}

}  // namespace

// The one-pass background against Allegro's own two passes, pixel for pixel:
// pages of several sizes (one larger than the world), views inside the world,
// across its edges and wholly outside it, a clipping rectangle, and pages that
// already hold a picture (what lies outside the world must stay).
TEST(BlendedLayers, MatchBlitAndTranslucentSpriteThroughTheSubspaceMap) {
    std::unique_ptr<COLOR_MAP> map(new COLOR_MAP);
    CreateSubSpaceMap(*map, 0.5f, 10, 100);
    BITMAP* space = RandomBitmap(WORLD_SIZE, WORLD_SIZE, 1);
    BITMAP* subspace = RandomBitmap(WORLD_SIZE, WORLD_SIZE, 2);
    const int sizes[][2] = {{1024, 768}, {800, 600}, {320, 200}, {2200, 2100}, {1, 1}};
    const int views[][2] = {{0, 0},       {1000, 1300},  {1024, 1280}, {-100, -50},  {2040, 2045},
                            {-3000, 0},   {1500, -700},  {2048, 0},    {0, 2048},    {-152, -52},
                            {-2199, 5},   {7, -2099},    {2047, 2047}, {-20000, 9}};
    for (const auto& size : sizes) {
        BITMAP* got = create_bitmap_ex(8, size[0], size[1]);
        BITMAP* want = create_bitmap_ex(8, size[0], size[1]);
        for (const auto& view : views) {
            for (bool clipped : {false, true}) {
                SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1] << " view " << view[0] << ","
                                                << view[1] << (clipped ? " clipped" : ""));
                for (BITMAP* b : {got, want}) {
                    // A 201 background and one marker pixel at the top right show any write
                    // outside the world or the clip rectangle, since such pixels must keep their
                    // values on both pages.
                    clear_to_color(b, 201);
                    putpixel(b, size[0] - 1, 0, 13);
                    if (clipped) set_clip_rect(b, 3, 2, size[0] / 2, size[1] - 4);
                    else set_clip_rect(b, 0, 0, size[0] - 1, size[1] - 1);
                }
                blit(space, want, view[0], view[1], 0, 0, size[0], size[1]);
                // draw_trans_sprite reads the global color_map, so it must point at the same map
                // that DrawBlendedLayers is given.
                color_map = map.get();
                // Placing the sprite at minus the view lines the subspace layer up with the area
                // of space that was blitted from (view[0], view[1]).
                draw_trans_sprite(want, subspace, -view[0], -view[1]);
                DrawBlendedLayers(got, space, subspace, view[0], view[1], *map);
                ASSERT_TRUE(SameBitmap(got, want));
            }
        }
        destroy_bitmap(got);
        destroy_bitmap(want);
    }
    destroy_bitmap(space);
    destroy_bitmap(subspace);
}
