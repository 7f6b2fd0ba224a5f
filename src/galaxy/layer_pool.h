// Layer bitmaps kept for the next load. A layer is 4 MiB; a fresh one costs
// a page fault per 4 KiB the first time it is written, so the bitmaps of one
// game (and the shape layer a perturbation leaves behind) are kept for the
// next game's loads, which a restart starts at once.
#pragma once

struct BITMAP;

// An 8-bit bitmap of w by h with undefined contents: a kept one of that size,
// or a new one. Null when there is no memory for it.
BITMAP* AcquireLayer(int w, int h);
// Hands a bitmap from AcquireLayer (or any 8-bit memory bitmap) back; a few
// are kept, the rest destroyed. Null is ignored.
void ReleaseLayer(BITMAP* layer);
// Destroys every kept bitmap (at exit, or to give the memory back).
void EmptyLayerPool();
