#include "shared/image_file.h"

#include <cstring>

BITMAP* LoadImageFile(const char* file, PALETTE pal) {
    std::memset(pal, 0, sizeof(PALETTE));
    return load_bitmap(file, pal);
}
