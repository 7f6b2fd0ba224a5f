#include "shared/image_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t HEADER_BYTES = 128;

struct SHeader {
    unsigned char b[HEADER_BYTES] = {};
    size_t size = 0;
    unsigned U16(size_t at) const { return b[at] | (b[at + 1] << 8); }
    uint32_t U32(size_t at) const { return U16(at) | (static_cast<uint32_t>(U16(at + 2)) << 16); }
    int32_t S32(size_t at) const { return static_cast<int32_t>(U32(at)); }
};

bool SideOk(long side) { return side >= 1 && side <= MAX_IMAGE_SIDE; }

bool PlainBmp(const SHeader& h) {
    constexpr uint32_t kInfoSize = 40;  // the Windows header Allegro reads
    if (h.size < 14 + kInfoSize || h.b[0] != 'B' || h.b[1] != 'M' || h.U32(14) != kInfoSize) return false;
    const unsigned bits = h.U16(28);
    const uint32_t pixelsAt = h.U32(10), colours = h.U32(46);
    // Allegro counts the palette from where the pixels start: at most 256
    // entries of 4 bytes fit its table.
    return SideOk(h.S32(18)) && SideOk(h.S32(22)) && h.U16(26) == 1 &&
           (bits == 8 || bits == 24 || bits == 32) && h.U32(30) == 0 && colours <= 256 &&
           pixelsAt >= 14 + kInfoSize && pixelsAt <= 14 + kInfoSize + 256 * 4;
}

bool PlainPcx(const SHeader& h) {
    if (h.size < HEADER_BYTES || h.b[0] != 10 || h.b[2] != 1) return false;
    const long width = static_cast<long>(h.U16(8)) - h.U16(4) + 1;
    const long height = static_cast<long>(h.U16(10)) - h.U16(6) + 1;
    return h.b[3] == 8 && h.b[65] == 1 && SideOk(width) && SideOk(height) && h.U16(66) >= width;
}

bool PlainTga(const SHeader& h) {
    if (h.size < 18) return false;
    const unsigned mapType = h.b[1], type = h.b[2], bits = h.b[16];
    if (!SideOk(h.U16(12)) || !SideOk(h.U16(14))) return false;
    switch (type) {
        case 1:  // colour-mapped
            return mapType == 1 && bits == 8 && h.U16(3) == 0 && h.U16(5) >= 1 && h.U16(5) <= 256 &&
                   h.b[7] == 24;
        case 2:  // true colour
            return mapType == 0 && (bits == 15 || bits == 16 || bits == 24 || bits == 32);
        case 3:  // grey
            return mapType == 0 && bits == 8;
        default:  // run-length coded or unknown
            return false;
    }
}

bool PlainImage(const char* file) {
    const char* ext = get_extension(file);
    const bool png = ustricmp(ext, "png") == 0;
    const bool bmp = ustricmp(ext, "bmp") == 0, pcx = ustricmp(ext, "pcx") == 0, tga = ustricmp(ext, "tga") == 0;
    if (!png && !bmp && !pcx && !tga) return false;
    if (png) return true;
    SHeader h;
    std::FILE* in = std::fopen(file, "rb");
    if (!in) return false;
    h.size = std::fread(h.b, 1, sizeof h.b, in);
    std::fclose(in);
    return bmp ? PlainBmp(h) : (pcx ? PlainPcx(h) : PlainTga(h));
}

}  // namespace

BITMAP* LoadImageFile(const char* file, PALETTE pal) {
    std::memset(pal, 0, sizeof(PALETTE));
    return PlainImage(file) ? load_bitmap(file, pal) : nullptr;
}
