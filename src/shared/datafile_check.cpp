#include "shared/datafile_check.h"

#include <allegro.h>

#include <cstdint>
#include <string>

#include "shared/assets.h"

namespace {

// Far beyond anything the game ships, far below what would exhaust memory.
constexpr long MAX_OBJECTS = 4096;
constexpr long MAX_PROPERTY = 1 << 16;
constexpr long MAX_SAMPLE_BYTES = 64L << 20;
constexpr int MAX_BITMAP_SIDE = 4096;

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

// A 32-bit big-endian value; false at the end of the file.
bool ReadLong(PACKFILE* f, long* value) {
    unsigned char b[4];
    if (pack_fread(b, 4, f) != 4) return false;
    unsigned long v = (static_cast<unsigned long>(b[0]) << 24) | (static_cast<unsigned long>(b[1]) << 16) |
                      (static_cast<unsigned long>(b[2]) << 8) | b[3];
    *value = static_cast<long>(static_cast<int32_t>(static_cast<uint32_t>(v)));
    return true;
}

bool ReadShort(PACKFILE* f, int* value) {
    unsigned char b[2];
    if (pack_fread(b, 2, f) != 2) return false;
    *value = static_cast<int16_t>(static_cast<uint16_t>((b[0] << 8) | b[1]));
    return true;
}

bool SampleBodyIsSound(PACKFILE* chunk) {
    int bits = 0;
    int freq = 0;
    long length = 0;
    if (!ReadShort(chunk, &bits) || !ReadShort(chunk, &freq) || !ReadLong(chunk, &length)) return false;
    int channels = bits < 0 ? 2 : 1;
    int depth = bits < 0 ? -bits : bits;
    if ((depth != 8 && depth != 16) || length < 0) return false;
    long bytes = length * channels * (depth / 8);
    return bytes <= MAX_SAMPLE_BYTES && Skip(chunk, bytes);
}

bool BitmapBodyIsPicture(PACKFILE* chunk) {
    int bits = 0;
    int w = 0;
    int h = 0;
    if (!ReadShort(chunk, &bits) || !ReadShort(chunk, &w) || !ReadShort(chunk, &h)) return false;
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
    return Skip(chunk, static_cast<long>(w) * h * bytesPerPixel);
}

// One object: its properties, its type and its body.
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
    PACKFILE* chunk = pack_fopen_chunk(f, FALSE);
    if (!chunk) {
        *why = "data.dat is truncated or damaged at " + where;
        return false;
    }
    bool ok = type == DAT_SAMPLE ? SampleBodyIsSound(chunk) : BitmapBodyIsPicture(chunk);
    pack_fclose_chunk(chunk);
    if (!ok) *why = "data.dat is truncated or damaged at " + where;
    return ok;
}

}  // namespace

bool ValidateDataFile(const char* path, std::string* why) {
    PACKFILE* f = pack_fopen(path, F_READ_PACKED);
    if (!f) {
        *why = "data.dat is missing or cannot be read";
        return false;
    }
    long magic = 0;
    long count = 0;
    bool ok = ReadLong(f, &magic) && magic == DAT_MAGIC && ReadLong(f, &count);
    if (!ok) {
        *why = "data.dat is not an Allegro datafile";
    } else if (count < NUM_ASSETS || count > MAX_OBJECTS) {
        *why = "data.dat holds " + std::to_string(count) + " objects; the game needs " + std::to_string(NUM_ASSETS);
        ok = false;
    }
    for (long i = 0; ok && i < count; i++) ok = CheckObject(f, i, why);
    pack_fclose(f);
    return ok;
}
