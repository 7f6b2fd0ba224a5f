#include "galaxy/layer_pool.h"

#include <allegro.h>

namespace {

// A game holds two layers and its load a third (the shape layer under
// perturbation): three kept bitmaps let a restart load without a new one.
constexpr int MAX_KEPT = 3;

// A plain array: it stays (and keeps its bitmaps reachable) until the very
// end of the program, where a container's destructor would run first.
BITMAP* g_aKept[MAX_KEPT] = {};

}  // namespace

BITMAP* AcquireLayer(int w, int h) {
    for (BITMAP*& kept : g_aKept) {
        if (!kept || kept->w != w || kept->h != h) continue;
        BITMAP* b = kept;
        kept = nullptr;
        return b;
    }
    return create_bitmap_ex(8, w, h);
}

void ReleaseLayer(BITMAP* layer) {
    if (!layer) return;
    // Only plain 8-bit memory bitmaps can stand in for a new one.
    if (bitmap_color_depth(layer) == 8 && is_memory_bitmap(layer) && !is_sub_bitmap(layer)) {
        for (BITMAP*& kept : g_aKept) {
            if (kept) continue;
            kept = layer;
            return;
        }
    }
    destroy_bitmap(layer);
}

void EmptyLayerPool() {
    for (BITMAP*& kept : g_aKept) {
        if (kept) destroy_bitmap(kept);
        kept = nullptr;
    }
}
