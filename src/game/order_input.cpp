#include "game/order_input.h"

#include <allegro.h>

#include "front/sound.h"
#include "gfx/page.h"
#include "input/input_functions.h"
#include "shared/assets.h"
#include "sim/planet.h"

bool InRect(int x, int y, int left, int top, int right, int bottom) {
    return left < x && x < right && top < y && y < bottom;
}

// The in-game buttons sit in these rectangles; a left click there must not
// also become a move order.
static bool OnGameButtons(int mx, int my) {
    int W = GetScreenW();
    int H = GetScreenH();
    return InRect(mx, my, W - 100, 0, W - 20, 15) ||
           InRect(mx, my, W / 2 - 100, H - 30, W / 2 + 100, H) ||
           InRect(mx, my, W - 100, H - 15, W - 20, H);
}

// An area where the left button gives no move order either (the minimap, an
// aid): empty unless the game frame sets it.
static int g_nQuietX1 = 0, g_nQuietY1 = 0, g_nQuietX2 = -1, g_nQuietY2 = -1;
// Where the pointer last asked a move to go, in world pixels.
static int g_nAskedX = 0, g_nAskedY = 0;

void SetNoMoveArea(int x1, int y1, int x2, int y2) {
    g_nQuietX1 = x1;
    g_nQuietY1 = y1;
    g_nQuietX2 = x2;
    g_nQuietY2 = y2;
}

void GetAskedMove(int* x, int* y) {
    *x = g_nAskedX;
    *y = g_nAskedY;
}

static bool InQuietArea(int mx, int my) {
    return mx >= g_nQuietX1 && mx <= g_nQuietX2 && my >= g_nQuietY1 && my <= g_nQuietY2;
}

static void Click() { PlaySound(GetSample(SND_CLICK), false); }

void HandlePlanetInput(BITMAP* subspace, PlanetVector* planets, int player, int viewX, int viewY) {
    SPlanet* planet = &(*planets)[player];
    if (planet->bDead) return;

    if (IsKeyJustPressed(KEY_PGUP)) {
        IncreaseWavePower(planet);
        Click();
    }
    if (IsKeyJustPressed(KEY_PGDN)) {
        DecreaseWavePower(planet);
        Click();
    }

    int mx = 0;
    int my = 0;
    GetMousePos(&mx, &my);
    int x = mx + viewX;
    int y = my + viewY;

    if (IsMKeyDown(0) && !OnGameButtons(mx, my) && !InQuietArea(mx, my)) {
        SetMoveState(planet, x, y, subspace);
        g_nAskedX = x;
        g_nAskedY = y;
    }
    if (IsKeyJustPressed(KEY_G)) {
        SetGeneratorState(planet);
        Click();
    }
    if (IsKeyJustPressed(KEY_S)) {
        SetShieldState(planet);
        Click();
    }
    if (IsKeyJustPressed(KEY_ESC)) {
        planet->nState = -1;
        Click();
    }

    bool shift = IsShiftDown();
    if (IsMKeyJustPressed(1)) {
        if (planet->nRace == 0) {
            SetIniWaveState(planet, x, y, shift);
        } else if (planet->nRace == 2 && shift) {
            SetIniBurstState(planet, x, y, true);
        }
    }
    if (IsMKeyDown(1)) {
        if (planet->nRace == 0) {
            SetWaveState(planet, x, y);
        } else if (planet->nRace == 1) {
            SetBombState(planet, x, y, shift, subspace);
        } else if (shift) {
            SetBurstState(planet, x, y);
        } else {
            SetPodState(planet, x, y, subspace);
        }
    }
}
