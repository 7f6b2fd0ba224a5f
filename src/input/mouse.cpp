#include "input/mouse.h"

#include <allegro.h>

#include "gfx/page.h"
#include "input/input_functions.h"
#include "shared/assets.h"

// Owned by the datafile; null when none is loaded (headless runs).
static BITMAP* g_pMouse = nullptr;

void InitMouse() { g_pMouse = GetAssetBitmap(BMP_MOUSE_CURSOR); }

void DrawMouse() {
    if (!g_pMouse) return;
    int x, y;
    GetMousePos(&x, &y);
    // The sprite's top-left pixel is the hot spot.
    draw_sprite(GetDrawPage(), g_pMouse, x, y);
}

void DeInitMouse() { g_pMouse = nullptr; }
