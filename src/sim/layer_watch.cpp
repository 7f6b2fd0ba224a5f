/*
 * Keeps a fixed table of running watches. Note hands each written rectangle to every watch of that
 * layer, which clips it and flags each block it touches once. The per-block flags and the list of
 * first-written blocks let clearing and copying cost only the blocks written. g_nRunning counts
 * the registered watches so NoteLayerWrite can skip all work.
 */
#include "sim/layer_watch.h"

#include <allegro.h>

#include <cstring>

namespace layer_watch_detail {
int g_nRunning = 0;
}

static SLayerWatch* g_pWatches[MAX_LAYER_WATCHES] = {};

static int BlocksFor(int pixels) { return (pixels + LAYER_BLOCK_SIZE - 1) / LAYER_BLOCK_SIZE; }

bool StartLayerWatch(SLayerWatch* watch, BITMAP* layer) {
    // Restarting a running watch must not take a second slot or count it twice.
    StopLayerWatch(watch);
    int slot = 0;
    while (slot < MAX_LAYER_WATCHES && g_pWatches[slot]) slot++;
    if (slot == MAX_LAYER_WATCHES) return false;
    watch->pLayer = layer;
    watch->nBlocksX = BlocksFor(layer->w);
    watch->nBlocksY = BlocksFor(layer->h);
    // The product is taken in size_t, so a large layer does not overflow int.
    watch->vbWritten.assign(static_cast<size_t>(watch->nBlocksX) * watch->nBlocksY, 0);
    watch->vnWritten.clear();
    g_pWatches[slot] = watch;
    layer_watch_detail::g_nRunning++;
    return true;
}

// Every slot is checked; Start never registers a watch twice, so the counter falls at most once.
void StopLayerWatch(SLayerWatch* watch) {
    for (SLayerWatch*& slot : g_pWatches) {
        if (slot != watch) continue;
        slot = nullptr;
        layer_watch_detail::g_nRunning--;
    }
}

void ClearLayerWatch(SLayerWatch* watch) {
    for (int block : watch->vnWritten) watch->vbWritten[static_cast<size_t>(block)] = 0;
    watch->vnWritten.clear();
}

void FlagLayerBlock(SLayerWatch* watch, int block) {
    unsigned char& flag = watch->vbWritten[static_cast<size_t>(block)];
    // A block already flagged is ignored, so vnWritten holds each block once.
    if (flag) return;
    flag = 1;
    watch->vnWritten.push_back(block);
}

// With nBlocksX 4 and a width of 100, block 7 starts at (96, 32) and is 4 pixels wide.
void GetLayerBlock(const SLayerWatch& watch, int block, int* x, int* y, int* w, int* h) {
    *x = block % watch.nBlocksX * LAYER_BLOCK_SIZE;
    *y = block / watch.nBlocksX * LAYER_BLOCK_SIZE;
    *w = watch.pLayer->w - *x < LAYER_BLOCK_SIZE ? watch.pLayer->w - *x : LAYER_BLOCK_SIZE;
    *h = watch.pLayer->h - *y < LAYER_BLOCK_SIZE ? watch.pLayer->h - *y : LAYER_BLOCK_SIZE;
}

void CopyWrittenBlocks(const SLayerWatch& watch, BITMAP* from) {
    for (int block : watch.vnWritten) {
        int x, y, w, h;
        GetLayerBlock(watch, block, &x, &y, &w, &h);
        // Copies w bytes per row, so the layers are taken as one byte per pixel.
        for (int row = y; row < y + h; row++) std::memcpy(watch.pLayer->line[row] + x, from->line[row] + x, w);
    }
}

static void Flag(SLayerWatch* watch, int x0, int y0, int x1, int y1) {
    const BITMAP* layer = watch->pLayer;
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > layer->w - 1) x1 = layer->w - 1;
    if (y1 > layer->h - 1) y1 = layer->h - 1;
    // A rectangle wholly off the layer flags nothing.
    if (x0 > x1 || y0 > y1) return;
    for (int by = y0 / LAYER_BLOCK_SIZE; by <= y1 / LAYER_BLOCK_SIZE; by++) {
        for (int bx = x0 / LAYER_BLOCK_SIZE; bx <= x1 / LAYER_BLOCK_SIZE; bx++) {
            FlagLayerBlock(watch, by * watch->nBlocksX + bx);
        }
    }
}

void layer_watch_detail::Note(BITMAP* layer, int x0, int y0, int x1, int y1) {
    for (SLayerWatch* watch : g_pWatches) {
        if (watch && watch->pLayer == layer) Flag(watch, x0, y0, x1, y1);
    }
}
