// Pictures of a built mission for authors: raw layer dumps and a coloured
// overview. Used by the starmatter-galaxy tool.
#pragma once

#include <string>
#include <vector>

#include <allegro.h>

#include "shared/world.h"

// Binary PGM (P5, maxval 255), one byte per pixel holding the level as it is.
bool WriteLayerPgm(const char* path, BITMAP* layer);

// Both layers side by side (space left, subspace right), each start point
// ringed and numbered on both halves, each half captioned. The caller owns
// the result; null if either layer is missing or out of memory.
BITMAP* CreateMissionPreview(BITMAP* space, BITMAP* subspace, const std::vector<SPoint>& points);

// The palette of an image; false with the reason in `error` when it cannot
// be read.
bool LoadPaletteImage(const char* file, PALETTE pal, std::string* error);
