#include "shared/datafile_check.h"

#include <allegro.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shared/assets.h"

namespace {

// Far beyond anything the game ships, far below what would exhaust memory.
constexpr long MAX_OBJECTS = 4096;
constexpr long MAX_PROPERTY = 1 << 16;
constexpr long MAX_SAMPLE_BYTES = 64L << 20;
constexpr int MAX_BITMAP_SIDE = 4096;
constexpr long MAX_OBJECT_BYTES = MAX_SAMPLE_BYTES + 8;

// Reads and drops `count` bytes; false when the file ends first.
bool Skip(PACKFILE* f, long count) {
    char buffer[4096];
    while (count > 0) {
        long step = count < static_cast<long>(sizeof buffer) ? count : static_cast<long>(sizeof buffer);
        if (pack_fread(buffer, step, f) != step) return false;
        count -= step;
    }
    return true;
}

// A 32-bit big-endian value, as Allegro keeps it in an int: 0xFFFFFFFF is -1.
long Long(const unsigned char* b) {
    uint32_t v = (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
                 (static_cast<uint32_t>(b[2]) << 8) | b[3];
    return static_cast<long>(static_cast<int32_t>(v));
}

int Short(const unsigned char* b) { return static_cast<int16_t>(static_cast<uint16_t>((b[0] << 8) | b[1])); }

// False at the end of the file.
bool ReadLong(PACKFILE* f, long* value) {
    unsigned char b[4];
    if (pack_fread(b, 4, f) != 4) return false;
    *value = Long(b);
    return true;
}

// The body of a sample: bits (negative for stereo), frequency, length, data.
bool SampleBodyIsSound(const std::vector<unsigned char>& body) {
    if (body.size() < 8) return false;
    int bits = Short(&body[0]);
    long length = Long(&body[4]);
    int channels = bits < 0 ? 2 : 1;
    int depth = bits < 0 ? -bits : bits;
    if ((depth != 8 && depth != 16) || length < 0) return false;
    long bytes = length * channels * (depth / 8);
    return bytes <= MAX_SAMPLE_BYTES && bytes <= static_cast<long>(body.size()) - 8;
}

// The body of a bitmap: bits, width, height, pixels.
bool BitmapBodyIsPicture(const std::vector<unsigned char>& body) {
    if (body.size() < 6) return false;
    int bits = Short(&body[0]);
    int w = Short(&body[2]);
    int h = Short(&body[4]);
    int bytesPerPixel = 0;
    switch (bits) {
        case 8: bytesPerPixel = 1; break;
        case 15:
        case 16: bytesPerPixel = 2; break;
        case 24: bytesPerPixel = 3; break;
        case 32:
        case -32: bytesPerPixel = 4; break;
        default: return false;
    }
    if (w < 1 || h < 1 || w > MAX_BITMAP_SIDE || h > MAX_BITMAP_SIDE) return false;
    return static_cast<long>(w) * h * bytesPerPixel <= static_cast<long>(body.size()) - 6;
}

// One object: its properties, its type and its body. The body is read here
// with plain reads: a compressed one is refused, since Allegro's
// decompression reads outside its buffers on damaged data.
bool CheckObject(PACKFILE* f, long index, std::string* why) {
    const std::string where = "object " + std::to_string(index);
    long type = 0;
    if (!ReadLong(f, &type)) {
        *why = "data.dat ends early: it is truncated";
        return false;
    }
    while (type == DAT_PROPERTY) {
        long propertyType = 0;
        long size = 0;
        if (!ReadLong(f, &propertyType) || !ReadLong(f, &size) || size < 0 || size > MAX_PROPERTY ||
            !Skip(f, size) || !ReadLong(f, &type)) {
            *why = "data.dat is truncated or damaged at " + where;
            return false;
        }
    }
    if (type != DAT_SAMPLE && type != DAT_BITMAP) {
        *why = where + " of data.dat is neither a sound nor a picture";
        return false;
    }
    long stored = 0;
    long unpacked = 0;
    if (!ReadLong(f, &stored) || !ReadLong(f, &unpacked)) {
        *why = "data.dat is truncated or damaged at " + where;
        return false;
    }
    if (stored < 0) {
        *why = "data.dat holds a compressed object; the game reads datafiles stored without compression";
        return false;
    }
    // Allegro reads an uncompressed object's body by the second size: one
    // that differs from the first makes it read into the next object.
    if (unpacked != stored) {
        *why = "data.dat is truncated or damaged at " + where;
        return false;
    }
    std::vector<unsigned char> body;
    if (stored <= MAX_OBJECT_BYTES) body.resize(static_cast<size_t>(stored));
    bool ok = stored <= MAX_OBJECT_BYTES && pack_fread(body.data(), stored, f) == stored &&
              (type == DAT_SAMPLE ? SampleBodyIsSound(body) : BitmapBodyIsPicture(body));
    if (!ok) *why = "data.dat is truncated or damaged at " + where;
    return ok;
}

}  // namespace

bool ValidateDataFile(const char* path, std::string* why) {
    // Plain reads: a compressed file would go through Allegro's decompression.
    PACKFILE* f = pack_fopen(path, F_READ);
    if (!f) {
        *why = "data.dat is missing or cannot be read";
        return false;
    }
    long packing = 0;
    long magic = 0;
    long count = 0;
    bool ok = ReadLong(f, &packing) && packing == F_NOPACK_MAGIC && ReadLong(f, &magic) && magic == DAT_MAGIC &&
              ReadLong(f, &count);
    if (!ok) {
        *why = packing == F_PACK_MAGIC ? "data.dat is compressed; the game reads datafiles stored without compression"
                                       : "data.dat is not an Allegro datafile";
    } else if (count < NUM_ASSETS || count > MAX_OBJECTS) {
        *why = "data.dat holds " + std::to_string(count) + " objects; the game needs " + std::to_string(NUM_ASSETS);
        ok = false;
    }
    for (long i = 0; ok && i < count; i++) ok = CheckObject(f, i, why);
    pack_fclose(f);
    return ok;
}
