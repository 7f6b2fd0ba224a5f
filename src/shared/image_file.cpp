/*
 * Loads player-supplied images only after a header check. The extension picks the format, the
 * first 128 bytes are copied into SHeader and checked against the plain layouts Allegro's readers
 * handle, and only then are the bytes given to Allegro through a read-only in-memory PACKFILE, or
 * straight to loadpng for PNG. LoadImageFile reads the file whole, up to MAX_IMAGE_FILE_BYTES, and
 * passes it to LoadImageData, so files and in-memory missions go through the same checks.
 */
#include "shared/image_file.h"

#include "shared/whole_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include <loadpng.h>

namespace {

// Enough for every field checked: a PCX header is 128 bytes and must be present whole.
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
    // The 14-byte file header plus the 40-byte info header, 54 bytes, must be present before any
    // field is read.
    if (h.size < 14 + kInfoSize || h.b[0] != 'B' || h.b[1] != 'M' || h.U32(14) != kInfoSize) return false;
    const unsigned bits = h.U16(28);
    // Example: pixels at byte 1078 are 54 + 1024, room for exactly 256 palette entries; 1079 is
    // refused.
    const uint32_t pixelsAt = h.U32(10), colours = h.U32(46);
    // Allegro counts the palette from where the pixels start: at most 256
    // entries of 4 bytes fit its table.
    return SideOk(h.S32(18)) && SideOk(h.S32(22)) && h.U16(26) == 1 &&
           (bits == 8 || bits == 24 || bits == 32) && h.U32(30) == 0 && colours <= 256 &&
           pixelsAt >= 14 + kInfoSize && pixelsAt <= 14 + kInfoSize + 256 * 4;
}

bool PlainPcx(const SHeader& h) {
    if (h.size < HEADER_BYTES || h.b[0] != 10 || h.b[2] != 1) return false;
    // PCX stores inclusive corners: xmin 0 and xmax 127 give a width of 128; a max below its min
    // gives 0 or less and fails SideOk.
    const long width = static_cast<long>(h.U16(8)) - h.U16(4) + 1;
    const long height = static_cast<long>(h.U16(10)) - h.U16(6) + 1;
    // 8 bits per pixel in one plane, with the bytes per line at offset 66 covering the width.
    return h.b[3] == 8 && h.b[65] == 1 && SideOk(width) && SideOk(height) && h.U16(66) >= width;
}

bool PlainTga(const SHeader& h) {
    if (h.size < 18) return false;
    const unsigned mapType = h.b[1], type = h.b[2], bits = h.b[16];
    if (!SideOk(h.U16(12)) || !SideOk(h.U16(14))) return false;
    switch (type) {
        case 1:  // colour-mapped
            // The colour map must start at entry 0 and hold 1 to 256 entries of 24 bits each.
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

enum EFormat { FORMAT_NONE, FORMAT_PNG, FORMAT_BMP, FORMAT_PCX, FORMAT_TGA };

EFormat FormatOf(const char* name) {
    const char* ext = get_extension(name);
    if (ustricmp(ext, "png") == 0) return FORMAT_PNG;
    if (ustricmp(ext, "bmp") == 0) return FORMAT_BMP;
    if (ustricmp(ext, "pcx") == 0) return FORMAT_PCX;
    if (ustricmp(ext, "tga") == 0) return FORMAT_TGA;
    return FORMAT_NONE;
}

bool PlainImage(EFormat format, const std::string& bytes) {
    if (format == FORMAT_PNG) return true;
    SHeader h;
    // A short file copies only what it holds and the rest stays zero; each Plain check compares
    // size before reading fields.
    h.size = bytes.size() < sizeof h.b ? bytes.size() : sizeof h.b;
    std::memcpy(h.b, bytes.data(), h.size);
    switch (format) {
        case FORMAT_BMP: return PlainBmp(h);
        case FORMAT_PCX: return PlainPcx(h);
        case FORMAT_TGA: return PlainTga(h);
        default: return false;
    }
}

// Allegro's readers take a PACKFILE; this one reads from a string.
struct SMemoryFile {
    const std::string* bytes;
    size_t pos;
};

int MemClose(void*) { return 0; }
int MemGetc(void* u) {
    SMemoryFile* m = static_cast<SMemoryFile*>(u);
    if (m->pos >= m->bytes->size()) return EOF;
    return static_cast<unsigned char>((*m->bytes)[m->pos++]);
}
int MemUngetc(int c, void* u) {
    SMemoryFile* m = static_cast<SMemoryFile*>(u);
    if (m->pos == 0 || c == EOF) return EOF;
    m->pos--;
    return c;
}
long MemRead(void* p, long n, void* u) {
    SMemoryFile* m = static_cast<SMemoryFile*>(u);
    if (n <= 0) return 0;
    // Every move of pos keeps it at most the string's size, so this subtraction cannot wrap.
    const size_t left = m->bytes->size() - m->pos;
    const size_t take = static_cast<size_t>(n) < left ? static_cast<size_t>(n) : left;
    std::memcpy(p, m->bytes->data() + m->pos, take);
    m->pos += take;
    return static_cast<long>(take);
}
int MemPutc(int, void*) { return EOF; }
long MemWrite(const void*, long, void*) { return 0; }
int MemSeek(void* u, int offset) {
    SMemoryFile* m = static_cast<SMemoryFile*>(u);
    // Only forward seeks within the string succeed: with 10 bytes left, an offset of 11 gives -1.
    if (offset < 0 || static_cast<size_t>(offset) > m->bytes->size() - m->pos) return -1;
    m->pos += static_cast<size_t>(offset);
    return 0;
}
int MemEof(void* u) {
    SMemoryFile* m = static_cast<SMemoryFile*>(u);
    return m->pos >= m->bytes->size();
}
int MemError(void*) { return 0; }

const PACKFILE_VTABLE kMemoryVtable = {MemClose, MemGetc, MemUngetc, MemRead, MemPutc,
                                       MemWrite, MemSeek, MemEof,    MemError};

BITMAP* LoadFromMemory(EFormat format, const std::string& bytes, PALETTE pal) {
    if (format == FORMAT_PNG) {
        // load_memory_png takes an int size, so larger strings are refused.
        if (bytes.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
        return load_memory_png(bytes.data(), static_cast<int>(bytes.size()), pal);
    }
    SMemoryFile memory = {&bytes, 0};
    // memory lives on this stack frame, so the PACKFILE is closed below before the function
    // returns.
    PACKFILE* f = pack_fopen_vtable(&kMemoryVtable, &memory);
    if (!f) return nullptr;
    // FORMAT_NONE never reaches here, so anything that is neither BMP nor PCX is read as TGA.
    BITMAP* image = format == FORMAT_BMP   ? load_bmp_pf(f, pal)
                    : format == FORMAT_PCX ? load_pcx_pf(f, pal)
                                           : load_tga_pf(f, pal);
    pack_fclose(f);
    return image;
}

}  // namespace

BITMAP* LoadImageData(const std::string& bytes, const char* name, PALETTE pal) {
    std::memset(pal, 0, sizeof(PALETTE));
    const EFormat format = FormatOf(name);
    if (format == FORMAT_NONE || !PlainImage(format, bytes)) return nullptr;
    return LoadFromMemory(format, bytes, pal);
}

BITMAP* LoadImageFile(const char* file, PALETTE pal) {
    std::memset(pal, 0, sizeof(PALETTE));
    std::string bytes;
    // Far above any image the game can use (4096 by 4096 at 32 bits is 64 MB).
    if (FormatOf(file) == FORMAT_NONE || !ReadWholeFile(file, MAX_IMAGE_FILE_BYTES, &bytes)) return nullptr;
    return LoadImageData(bytes, file, pal);
}
