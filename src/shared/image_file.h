// Images read from the game's data folders (palettes, mission shapes).
#pragma once

#include <allegro.h>

#include <cstddef>
#include <string>

// Images larger than this on either side are refused: the game uses at most
// the top-left 128 by 128 of a shape and only the colours of a palette.
constexpr int MAX_IMAGE_SIDE = 4096;
// The largest image file read: 4096 by 4096 at 32 bits with room for headers.
constexpr size_t MAX_IMAGE_FILE_BYTES = 80u << 20;

// load_bitmap for the files players put into the data folders. Allegro's
// BMP, PCX and TGA readers trust the file's header and write outside their
// buffers when it lies (sizes, colour counts, run lengths), so those files
// are read only when their header describes a plain image they handle:
//   BMP: Windows header, 8, 24 or 32 bits, no compression, at most 256 colours
//   PCX: 8 bits in one plane
//   TGA: colour-mapped (8 bits, up to 256 colours of 24 bits), true colour
//        (15, 16, 24 or 32 bits) or grey (8 bits), without run-length coding
//   PNG: any (libpng checks its own input)
// with sides from 1 to MAX_IMAGE_SIDE. Any other file, or another extension,
// gives null. The palette is cleared first: a file that sets only part of it
// (a PCX without its 256-colour table sets 16 entries) leaves the rest
// black instead of whatever the caller's memory held.
BITMAP* LoadImageFile(const char* file, PALETTE pal);
// The same for an image held in memory (a mission carried by a replay or
// sent by a host); `name` gives the format by its extension.
BITMAP* LoadImageData(const std::string& bytes, const char* name, PALETTE pal);
