// The player's palettes: loaded from settings at start-up, stepped with F5/F6.
#pragma once

#include <vector>

#include <allegro.h>

struct SPaletteEntry {
    PALETTE pal;
};

void LoadPalettes();
void UpdatePalettes();
void SavePaletteChanges();
int GetCurrentPalette();
int GetPaletteCount();
const SPaletteEntry* GetPaletteEntry(int index);
