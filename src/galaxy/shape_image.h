// Shape images of missions, read as grey levels whatever their format.
#pragma once

#include <string>

struct BITMAP;

// Loads an image as an 8-bit bitmap of grey levels 0..255, or returns null
// and says why in `error` (when given). An 8-bit image whose palette is the
// plain grey ramp keeps its pixel values; any other image is turned into
// grey by the luminance of its colours.
BITMAP* LoadShapeImage(const char* file, std::string* error);
// The same for an image held in memory; `name` is what messages call it and
// gives the format by its extension.
BITMAP* LoadShapeImageData(const std::string& bytes, const char* name, std::string* error);
