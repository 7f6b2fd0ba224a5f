// Which parts of a layer the simulation has written while someone watched.
// A layer is cut into square blocks of LAYER_BLOCK_SIZE pixels; every step
// of the simulation that writes a layer names a rectangle that holds each
// pixel it may have written, and every watch of that layer flags the blocks
// the rectangle touches. A watcher then reads or copies only those blocks:
// the computer players put back what a trial run wrote, a checksum can
// rehash only what changed.
//
// Nobody watching costs one test of a counter per step (a harvest, a
// fragment's furrow, a wave's move), never per pixel.
#pragma once

#include <vector>

struct BITMAP;

constexpr int LAYER_BLOCK_SIZE = 32;
// At most this many watches at once (over any layers).
constexpr int MAX_LAYER_WATCHES = 8;

struct SLayerWatch {
    BITMAP* pLayer = nullptr;
    int nBlocksX = 0;  // blocks per row, the last one cut by the layer's edge
    int nBlocksY = 0;
    std::vector<unsigned char> vbWritten;  // one flag per block, row by row
    std::vector<int> vnWritten;            // the flagged blocks, in the order first written
};

// Starts flagging the blocks of `layer` the simulation writes, with none
// flagged yet. False when MAX_LAYER_WATCHES are already running. The watch
// must stay where it is (and be stopped) before it is destroyed or moved.
bool StartLayerWatch(SLayerWatch* watch, BITMAP* layer);
// Stops it; the flags stay readable. Stopping a watch that is not running
// does nothing.
void StopLayerWatch(SLayerWatch* watch);
// Forgets the blocks flagged so far and goes on watching.
void ClearLayerWatch(SLayerWatch* watch);
// Flags block `block` as written (a watcher that put other contents there).
void FlagLayerBlock(SLayerWatch* watch, int block);
// The pixels of block `block` (an index of vnWritten): top-left corner and
// size, cut by the layer's edge.
void GetLayerBlock(const SLayerWatch& watch, int block, int* x, int* y, int* w, int* h);
// Copies the flagged blocks of the watched layer from `from` (a layer of the
// same size): undoes what was written since the flags were last cleared.
void CopyWrittenBlocks(const SLayerWatch& watch, BITMAP* from);

namespace layer_watch_detail {
extern int g_nRunning;
void Note(BITMAP* layer, int x0, int y0, int x1, int y1);
}  // namespace layer_watch_detail

// Whether any watch runs: a writer whose rectangle takes work to find asks
// this first.
inline bool AnyLayerWatched() { return layer_watch_detail::g_nRunning > 0; }

// Called by each simulation step that writes `layer`: every pixel it may
// have written lies in x0..x1, y0..y1 (inclusive; clipped to the layer here).
inline void NoteLayerWrite(BITMAP* layer, int x0, int y0, int x1, int y1) {
    if (AnyLayerWatched()) layer_watch_detail::Note(layer, x0, y0, x1, y1);
}
