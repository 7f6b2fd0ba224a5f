/*
 * Keeps the global list of palettes, each taken from an image file, along with the index of the
 * one shown. The file names come from consecutive "palette%d" settings keys, or from a sorted scan
 * of the folder when there are none. A grey ramp is used when nothing loads, so the list is never
 * empty once loaded. LoadPalettesFrom must run before UpdatePalettes or the getters, since
 * applying a palette indexes the list. PaletteSettingUpdates turns the current state back into
 * settings keys.
 */
#include "galaxy/palette.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "input/input_functions.h"
#include "shared/confined_name.h"
#include "shared/image_file.h"

static std::vector<SPaletteEntry> g_vPalettes;
static int g_nCurrentPalette = 0;
// File name of each loaded palette, parallel to g_vPalettes.
static std::vector<std::string> g_vPaletteNames;
// True when no "palette%d" key named the list and the folder was scanned.
static bool g_bListFromFolder = false;

static const char* const kPaletteFolder = "palettes";

// Reading and writing share this format, so saved keys come back in the same order.
static void PaletteKey(int k, char* out, size_t size) { std::snprintf(out, size, "palette%d", k); }

// The image is loaded only for its palette and is freed at once; on failure nothing is appended.
static bool AppendPalette(const std::string& folder, const std::string& name) {
    std::string path = folder + "/" + name;
    SPaletteEntry entry;
    BITMAP* image = LoadImageFile(path.c_str(), entry.pal);
    if (!image) return false;
    destroy_bitmap(image);
    g_vPalettes.push_back(entry);
    g_vPaletteNames.push_back(name);
    return true;
}

// Stops at the first missing or empty key, so a gap ends the list: palette0, palette1 and palette3
// give two names.
static std::vector<std::string> NamesFromSettings() {
    std::vector<std::string> names;
    for (int k = 0;; k++) {
        char key[32];
        PaletteKey(k, key, sizeof key);
        const char* value = get_config_string(nullptr, key, "");
        if (!value || !value[0]) break;
        names.push_back(value);
    }
    return names;
}

// The comparison ignores case, so "Sky.PNG" counts.
static bool IsImageName(const char* name) {
    static const char* const kExtensions[] = {"bmp", "png", "pcx", "tga"};
    const char* ext = get_extension(name);
    for (const char* known : kExtensions)
        if (ustricmp(ext, known) == 0) return true;
    return false;
}

// Returning 0 lets for_each_file_ex go on. Only the bare file name is kept, matching names given
// in settings.
static int CollectImageName(const char* filename, int, void* param) {
    const char* name = get_filename(filename);
    if (IsImageName(name)) static_cast<std::vector<std::string>*>(param)->push_back(name);
    return 0;
}

// FA_DIREC as the excluded attribute skips directories. Sorting makes the order independent of the
// file system.
static std::vector<std::string> NamesInFolder(const std::string& folder) {
    std::vector<std::string> names;
    std::string pattern = folder + "/*";
    for_each_file_ex(pattern.c_str(), 0, FA_DIREC, CollectImageName, &names);
    std::sort(names.begin(), names.end());
    return names;
}

// i * 63 / 255 maps 0 to 0, 128 to 31 and 255 to 63. The empty name marks an entry with no file.
static void AppendGreyRamp() {
    SPaletteEntry entry;
    for (int i = 0; i < PAL_SIZE; i++) {
        unsigned char v = static_cast<unsigned char>(i * 63 / 255);  // Allegro's 6-bit components
        entry.pal[i].r = v;
        entry.pal[i].g = v;
        entry.pal[i].b = v;
        entry.pal[i].filler = 0;
    }
    g_vPalettes.push_back(entry);
    g_vPaletteNames.push_back("");
}

// Requires a non-empty list and an index inside it.
static void ApplyCurrentPalette() { set_palette(g_vPalettes[g_nCurrentPalette].pal); }

void LoadPalettesFrom(const char* folder) {
    g_vPalettes.clear();
    g_vPaletteNames.clear();
    std::vector<std::string> names = NamesFromSettings();
    g_bListFromFolder = names.empty();
    if (g_bListFromFolder) names = NamesInFolder(folder);
    for (const std::string& name : names)
        if (IsConfinedName(name)) AppendPalette(folder, name);
    // Leaves at least one entry, so the modulo below never divides by zero.
    if (g_vPalettes.empty()) AppendGreyRamp();

    // The stored index is reduced as an unsigned value, so a negative one
    // still lands inside the list.
    unsigned stored = static_cast<unsigned>(get_config_int(nullptr, "current_palette", 0));
    // With 3 palettes, a stored 7 selects palette 1.
    g_nCurrentPalette = static_cast<int>(stored % static_cast<unsigned>(g_vPalettes.size()));
    ApplyCurrentPalette();
}

void LoadPalettes() { LoadPalettesFrom(kPaletteFolder); }

void UpdatePalettes() {
    bool back = IsKeyJustPressed(KEY_F5);
    bool forward = IsKeyJustPressed(KEY_F6);
    int count = GetPaletteCount();
    // Pressing both keys in one frame cancels out.
    if ((!back && !forward) || count == 0) return;
    if (back) g_nCurrentPalette--;
    if (forward) g_nCurrentPalette++;
    // Going back from 0 gives count - 1; the modulo wraps forward, e.g. 2 + 1 with 3 palettes
    // gives 0.
    if (g_nCurrentPalette < 0) g_nCurrentPalette += count;
    g_nCurrentPalette %= count;
    ApplyCurrentPalette();
}

std::vector<SConfigUpdate> PaletteSettingUpdates() {
    std::vector<SConfigUpdate> updates;
    updates.push_back({"current_palette", std::to_string(g_nCurrentPalette)});
    // A list written by hand in settings is left as it is.
    if (!g_bListFromFolder) return updates;
    int k = 0;
    char key[32];
    // Keys are numbered from 0 in list order, skipping the ramp, so they stay consecutive.
    for (const std::string& name : g_vPaletteNames) {
        if (name.empty()) continue;  // the built-in ramp has no file
        PaletteKey(k++, key, sizeof key);
        updates.push_back({key, name});
    }
    // An older key right after the list would otherwise lengthen it at the next start.
    PaletteKey(k, key, sizeof key);
    updates.push_back({key, "", true});
    return updates;
}

// A null value makes Allegro remove the key.
void SavePaletteChanges() {
    for (const SConfigUpdate& u : PaletteSettingUpdates())
        set_config_string(nullptr, u.sKey.c_str(), u.bRemove ? nullptr : u.sValue.c_str());
}

int GetCurrentPalette() { return g_nCurrentPalette; }

int GetPaletteCount() { return static_cast<int>(g_vPalettes.size()); }

// Returns a pointer into the list, which stays valid until the palettes are loaded again.
const SPaletteEntry* GetPaletteEntry(int index) {
    if (index < 0 || index >= GetPaletteCount()) return nullptr;
    return &g_vPalettes[index];
}
