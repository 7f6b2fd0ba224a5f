#include "shared/assets.h"

#include <allegro.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

DATAFILE* g_pData = nullptr;

static bool IsBitmapIndex(int index) { return index == BMP_MOUSE_CURSOR || index == BMP_TITLE; }

SAMPLE* GetSample(int index) {
    if (!g_pData) return nullptr;
    return static_cast<SAMPLE*>(g_pData[index].dat);
}

BITMAP* GetAssetBitmap(int index) {
    if (!g_pData) return nullptr;
    return static_cast<BITMAP*>(g_pData[index].dat);
}

bool CheckDataFile(const DATAFILE* data, const char** why) {
    static const char* const kTooFew = "the datafile holds fewer than 20 objects";
    static const char* const kWrongType = "an object of the datafile has the wrong type";
    if (!data) return false;
    for (int i = 0; i < NUM_ASSETS; i++) {
        if (data[i].type == DAT_END) {
            if (why) *why = kTooFew;
            return false;
        }
        int expected = IsBitmapIndex(i) ? DAT_BITMAP : DAT_SAMPLE;
        if (data[i].type != expected || !data[i].dat) {
            if (why) *why = kWrongType;
            return false;
        }
    }
    return true;
}

// Allegro 4.4's datafile reader trusts the file. It looks an object's type
// up among its registered types, whose unused slots hold DAT_END, so a type
// that reads as -1 (what every read past the end of a truncated file gives)
// makes it call a null loader; and its LZSS decompression reads outside its
// buffers on damaged compressed data. So data.dat is walked here first, with
// plain reads, and only what that reader handles safely goes on to it: an
// uncompressed datafile ("slh." then "ALL."), made of samples and bitmaps
// (the only types the game has), whose every object is stored uncompressed
// and whole. Returns "" when it is, else what is wrong.
static std::string DataFileProblem(const char* path) {
    static const char* const kDamaged = "is damaged or is not an Allegro datafile";
    PACKFILE* f = pack_fopen(path, F_READ);
    if (!f) return "cannot be read";
    // Where the walk has got to, in bytes; every object must end within the file.
    long long at = 0;
    // Allegro keeps these numbers in an int: 0xFFFFFFFF is -1 (DAT_END).
    auto word = [&]() {
        at += 4;
        return static_cast<int32_t>(pack_mgetl(f));
    };
    auto skip = [&](int32_t size) {
        at += size;
        return size >= 0 && pack_fseek(f, static_cast<int>(size)) == 0;
    };
    std::string problem;
    const int32_t magic = word();
    int32_t count = -1;
    if (magic == F_PACK_MAGIC) {
        problem = "is compressed; the game reads datafiles stored without compression";
    } else if (magic != F_NOPACK_MAGIC || word() != DAT_MAGIC || (count = word()) < 0) {
        problem = kDamaged;
    }
    const long long size = file_size_ex(path);
    for (int32_t c = 0; problem.empty() && c < count;) {
        const int32_t type = word();
        if (type == DAT_PROPERTY) {
            word();  // the property's own type
            if (!skip(word()) || at > size) problem = kDamaged;
            continue;
        }
        const int32_t stored = word();  // negative for a compressed object
        word();                      // its size once unpacked
        if (type == DAT_END || at > size) {
            problem = kDamaged;
        } else if (type != DAT_SAMPLE && type != DAT_BITMAP) {
            problem = "holds an object that is neither a sample nor a bitmap";
        } else if (stored < 0) {
            problem = "holds a compressed object; the game reads datafiles stored without compression";
        } else if (!skip(stored) || at > size) {
            problem = kDamaged;
        }
        c++;
    }
    pack_fclose(f);
    return problem;
}

DATAFILE* LoadDataFile(const char* path, std::string* why) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        *why = std::string("cannot read ") + path + ": " + std::strerror(errno);
        return nullptr;
    }
    std::fclose(file);
    const std::string problem = DataFileProblem(path);
    if (!problem.empty()) {
        *why = std::string(path) + " " + problem;
        return nullptr;
    }
    DATAFILE* data = load_datafile(path);
    if (!data) {
        *why = std::string(path) + " is damaged or is not an Allegro datafile";
        return nullptr;
    }
    const char* reason = nullptr;
    if (!CheckDataFile(data, &reason)) {
        unload_datafile(data);
        *why = std::string(path) + ": " + (reason ? reason : "it is not the game's datafile");
        return nullptr;
    }
    return data;
}
