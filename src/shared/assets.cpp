/*
 * Holds the game's loaded datafile in g_pData and hands out its sounds and pictures by fixed
 * index. LoadDataFile first opens the file only to turn a missing or unreadable one into an errno
 * message. It then runs ValidateDataFile's bounded walk, then Allegro's loader, and last
 * CheckDataFile on the loaded objects, unloading the data if that check fails.
 */
#include "shared/assets.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "shared/datafile_check.h"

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
        // Allegro ends the object array with a DAT_END entry, so meeting it before index 19 means
        // the file has too few objects.
        if (data[i].type == DAT_END) {
            if (why) *why = kTooFew;
            return false;
        }
        // Indices 4 and 8 must be bitmaps, and every other index below 20 a sample.
        int expected = IsBitmapIndex(i) ? DAT_BITMAP : DAT_SAMPLE;
        if (data[i].type != expected || !data[i].dat) {
            if (why) *why = kWrongType;
            return false;
        }
    }
    return true;
}

DATAFILE* LoadDataFile(const char* path, std::string* why) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        *why = std::string("cannot read ") + path + ": " + std::strerror(errno);
        return nullptr;
    }
    std::fclose(file);
    if (!ValidateDataFile(path, why)) return nullptr;
    DATAFILE* data = load_datafile(path);
    if (!data) {
        *why = std::string(path) + " cannot be loaded";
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
