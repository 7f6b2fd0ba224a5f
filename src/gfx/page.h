// The off-screen draw page, the loading screen and the colour maps.
// Everything is drawn onto the page; ShowPage is the one blit per frame.
#pragma once

#include <allegro.h>  // COLOR_MAP is a typedef of an unnamed struct: no forward declaration

// Fixed palette indices shared by the drawers.
enum PaletteIndex {
    COL_CLEAR = 0,
    COL_PANEL = 30,
    COL_RING = 50,
    COL_PROGRESS_TEXT = 80,
    COL_PROGRESS_DONE = 100,
    COL_GRID = 101,
    COL_TEXT = 110,
    COL_GUIDE = 112,
    COL_PLANET = 127
};

bool InitGfx();        // creates the page for the current graphics mode
void DeInitGfx();      // releases it (exit)
BITMAP* GetDrawPage();
void ShowPage();       // blit to the screen (when there is one), then clear
// The screen was drawn on by something other than ShowPage: the next loading
// screen is drawn whole.
void ForgetShownScreen();

// Headless seam: draw on `page` instead (null restores the normal page).
// The caller keeps ownership of the bitmap.
void SetDrawPage(BITMAP* page);

// Screen size as the drawers see it: the graphics mode's, or the draw page's
// when there is no screen (headless runs), or 0 when neither exists.
int GetScreenW();
int GetScreenH();

// The whole loading screen for these arguments, shown at once. When the
// screen still shows the previous call's loading screen, only the rings and
// lines that differ are drawn again (on a kept copy of that picture): the
// same picture for less drawing.
void DrawProgress(float progress, const char* status, const char* headline);

void CreateSubSpaceMap(COLOR_MAP& map, float scale, int levels, int max);
void CreateAdditionMap(COLOR_MAP& map, int max);
void CreateSubtractionMap(COLOR_MAP& map);
void CreateInverseMap(COLOR_MAP& map);
