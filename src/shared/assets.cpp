#include "shared/assets.h"

#include <allegro.h>

#include <cerrno>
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

// Walks the objects of one (nested) datafile as Allegro's loader will.
// Allegro 4.4 looks an object's type up among its registered types, whose
// unused slots hold DAT_END: a type that reads as -1 (which every read past
// the end of a truncated file gives) makes it call a null loader. Such a
// file, and a property whose size cannot be, is refused here first.
static bool ObjectsAreWhole(PACKFILE* f, int depth) {
    const long count = pack_mgetl(f);
    if (count < 0) return false;
    for (long c = 0; c < count;) {
        const long type = pack_mgetl(f);
        if (type == DAT_END) return false;
        if (type == DAT_PROPERTY) {
            pack_mgetl(f);  // the property's own type
            const long size = pack_mgetl(f);
            if (size < 0 || pack_fseek(f, static_cast<int>(size)) != 0) return false;
            continue;
        }
        PACKFILE* chunk = pack_fopen_chunk(f, FALSE);
        if (!chunk) return false;
        // Nested datafiles go through the same loader; the depth is only
        // there to stop a file that nests itself without end.
        const bool whole = type != DAT_FILE || (depth < 8 && ObjectsAreWhole(chunk, depth + 1));
        f = pack_fclose_chunk(chunk);
        if (!whole || !f) return false;
        c++;
    }
    return true;
}

static bool IsWholeDataFile(const char* path) {
    PACKFILE* f = pack_fopen(path, F_READ_PACKED);
    if (!f) return false;
    const bool whole = pack_mgetl(f) == DAT_MAGIC && ObjectsAreWhole(f, 0);
    pack_fclose(f);
    return whole;
}

DATAFILE* LoadDataFile(const char* path, std::string* why) {
    DATAFILE* data = IsWholeDataFile(path) ? load_datafile(path) : nullptr;
    if (!data) {
        std::FILE* file = std::fopen(path, "rb");
        const int error = errno;
        if (file) {
            std::fclose(file);
            *why = std::string(path) + " is damaged or is not an Allegro datafile";
        } else {
            *why = std::string("cannot read ") + path + ": " + std::strerror(error);
        }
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
