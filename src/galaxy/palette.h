// The player's palettes: loaded from settings at start-up, stepped with F5/F6.
#pragma once

#include <vector>

#include <allegro.h>

#include "shared/config_text.h"

struct SPaletteEntry {
    PALETTE pal;
};

// Reads the "palette%d" keys of the current configuration (file names inside
// palettes/) and applies "current_palette". Without any key, the images found
// in palettes/ are used, sorted by name. Images that fail to load are skipped;
// with none at all a grey ramp (index 0 dark, 255 bright) keeps the game going.
void LoadPalettes();
// The same, looking for the images in `folder` instead of palettes/.
void LoadPalettesFrom(const char* folder);
void UpdatePalettes();
// Writes "current_palette", and the "palette%d" keys when the list came from
// the folder, so that the settings file names the list in use from now on.
void SavePaletteChanges();
// The same keys as changes to the text of settings.ini.
std::vector<SConfigUpdate> PaletteSettingUpdates();
int GetCurrentPalette();
int GetPaletteCount();
// Null when `index` is not a loaded palette.
const SPaletteEntry* GetPaletteEntry(int index);
