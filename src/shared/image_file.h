// Images read from the game's data folders.
#pragma once

#include <allegro.h>

// load_bitmap, with the palette cleared first: a file that sets only part of
// it (a PCX without its 256-colour table sets 16 entries) leaves the rest
// black instead of whatever the caller's memory held.
BITMAP* LoadImageFile(const char* file, PALETTE pal);
