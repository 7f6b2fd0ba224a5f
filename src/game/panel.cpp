#include "game/panel.h"

#include <allegro.h>

#include <cstdio>

#include "gfx/aa.h"
#include "gfx/page.h"

// Translucent panels: with the subtraction map selected they darken what is
// beneath by the panel colour.
static void DrawPanel(BITMAP* page, int x1, int y1, int x2, int y2) {
    rectfill(page, x1, y1, x2, y2, COL_PANEL);
}

static void Text(BITMAP* page, int x, int y, const char* text) {
    textout_ex(page, font, text, x, y, COL_TEXT, -1);
}

const char* GetActionText(const SPlanet& planet) {
    switch (planet.nState) {
        case 0: return "Action: Opening Wormhole";
        case 1: return "Action: Destroying Space";
        case 2: return "Action: Destroying Subspace";
        case 3: return "Action: Building Generator";
        case 4: return "Action: Building Shield";
        default: return "Action: Collecting Energy";
    }
}

void FormatCostText(const SPlanet& planet, char* out, int size) {
    if (planet.nState < 0 || planet.nState > 4) {
        std::snprintf(out, size, "Cost: None");
        return;
    }
    // A firing order spends its power; the others cost their price.
    float cost = (planet.nState == 1 || planet.nState == 2) ? planet.fWavePower : planet.fOrderCost;
    std::snprintf(out, size, "Cost: %d", static_cast<int>(cost));
}

void DrawGUI(SPlanet* planet, int gameTime, int enemies) {
    BITMAP* page = GetDrawPage();
    int W = GetScreenW();
    int H = GetScreenH();
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    DrawPanel(page, 0, 0, W, 15);
    DrawPanel(page, 0, H - 15, W / 2 - 101, H);
    DrawPanel(page, W / 2 + 101, H - 15, W, H);
    DrawPanel(page, W / 2 - 100, H - 30, W / 2 + 100, H);
    solid_mode();

    char text[64];
    std::snprintf(text, sizeof(text), "Time: %03d.%02d", gameTime / 100, gameTime % 100);
    Text(page, 2, H - 12, text);
    std::snprintf(text, sizeof(text), "Enemies: %d", enemies);
    Text(page, 120, H - 12, text);
    std::snprintf(text, sizeof(text), "Score: %d", planet->nScore);
    Text(page, W - 150, H - 12, text);

    std::snprintf(text, sizeof(text), "E: %d", planet->nEnergy);
    Text(page, 2, 3, text);
    std::snprintf(text, sizeof(text), "| %d", planet->nHarvestable);
    Text(page, 92, 3, text);
    std::snprintf(text, sizeof(text), "Sl: %d", planet->nShieldCharge);
    Text(page, 182, 3, text);
    std::snprintf(text, sizeof(text), "G: %d", planet->nGenerators);
    Text(page, 272, 3, text);
    std::snprintf(text, sizeof(text), "S: %d", planet->nShields);
    Text(page, 322, 3, text);
    Text(page, 372, 3, GetActionText(*planet));
    FormatCostText(*planet, text, sizeof(text));
    Text(page, 600, 3, text);
}

// Coordinates relative to the right or bottom edge are written as offsets
// from W or H and resolved when drawn.
enum { FROM_LEFT = 0, FROM_RIGHT = 1, FROM_BOTTOM = 2 };

struct SHelpBox {
    const char* text;
    int xEdge;
    int x1, x2, tx;
    int yEdge;
    int y1, y2, ty;
};

static const SHelpBox kLabels[] = {
    {"Current Energy Reserves", FROM_LEFT, 10, 200, 12, FROM_LEFT, 100, 115, 108},
    {"Harvestable Energy", FROM_LEFT, 50, 200, 52, FROM_LEFT, 70, 85, 78},
    {"Shield Charge", FROM_LEFT, 160, 270, 162, FROM_LEFT, 40, 55, 48},
    {"Number of Generators", FROM_LEFT, 240, 405, 242, FROM_LEFT, 70, 85, 78},
    {"Number of Shields", FROM_LEFT, 310, 450, 312, FROM_LEFT, 40, 55, 48},
    {"Action for the Next Turn", FROM_LEFT, 360, 560, 362, FROM_LEFT, 100, 115, 108},
    {"Energy Cost to do the Action", FROM_LEFT, 480, 705, 482, FROM_LEFT, 70, 85, 78},
    {"Build Generator", FROM_RIGHT, -210, -80, -208, FROM_LEFT, 100, 115, 108},
    {"Build Shield", FROM_RIGHT, -160, -60, -158, FROM_LEFT, 130, 145, 138},
    {"Toggle Grid", FROM_RIGHT, -140, -40, -138, FROM_LEFT, 160, 175, 168},
    {"Cycle Subspace View", FROM_RIGHT, -180, -20, -178, FROM_LEFT, 190, 205, 198},
    {"Game Time(seconds)", FROM_LEFT, 10, 160, 12, FROM_BOTTOM, -100, -85, -93},
    {"Enemy Planets Left", FROM_LEFT, 80, 230, 82, FROM_BOTTOM, -70, -55, -63},
    {"Your Score", FROM_RIGHT, -150, -65, -148, FROM_BOTTOM, -70, -55, -63},
    {"Your Planet", FROM_LEFT, 100, 190, 102, FROM_LEFT, 200, 215, 208},
    {"Mass Absorption Zone", FROM_LEFT, 100, 270, 102, FROM_LEFT, 400, 415, 408},
};

static int Resolve(int edge, int value, int W, int H) {
    if (edge == FROM_RIGHT) return W + value;
    if (edge == FROM_BOTTOM) return H + value;
    return value;
}

struct SPointer {
    int xEdge, x, y1Edge, y1, y2Edge, y2;
};

static const SPointer kPointers[] = {
    {FROM_LEFT, 40, FROM_LEFT, 15, FROM_LEFT, 100},
    {FROM_LEFT, 140, FROM_LEFT, 15, FROM_LEFT, 70},
    {FROM_LEFT, 230, FROM_LEFT, 15, FROM_LEFT, 40},
    {FROM_LEFT, 300, FROM_LEFT, 15, FROM_LEFT, 70},
    {FROM_LEFT, 350, FROM_LEFT, 15, FROM_LEFT, 40},
    {FROM_LEFT, 470, FROM_LEFT, 15, FROM_LEFT, 100},
    {FROM_LEFT, 670, FROM_LEFT, 15, FROM_LEFT, 70},
    {FROM_RIGHT, -90, FROM_LEFT, 15, FROM_LEFT, 100},
    {FROM_RIGHT, -70, FROM_LEFT, 15, FROM_LEFT, 130},
    {FROM_RIGHT, -50, FROM_LEFT, 15, FROM_LEFT, 160},
    {FROM_RIGHT, -30, FROM_LEFT, 15, FROM_LEFT, 190},
    {FROM_LEFT, 70, FROM_BOTTOM, -85, FROM_BOTTOM, -15},
    {FROM_LEFT, 195, FROM_BOTTOM, -55, FROM_BOTTOM, -15},
    {FROM_RIGHT, -90, FROM_BOTTOM, -55, FROM_BOTTOM, -15},
};

void DrawHelp(SPlanet* planet, int viewX, int viewY) {
    BITMAP* page = GetDrawPage();
    int W = GetScreenW();
    int H = GetScreenH();
    int sx = planet->nX - viewX;
    int sy = planet->nY - viewY;
    int th = text_height(font) / 2;

    for (const SPointer& p : kPointers) {
        vline(page, Resolve(p.xEdge, p.x, W, H), Resolve(p.y1Edge, p.y1, W, H),
              Resolve(p.y2Edge, p.y2, W, H), COL_TEXT);
    }
    aa_line(page, 190, 208, sx, sy, COL_TEXT);
    int R = planet->nGenerators * 4 + 10;
    aa_line(page, 270, 408, sx <= 269 ? sx + R : sx - R, sy, COL_TEXT);

    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    for (const SHelpBox& b : kLabels) {
        DrawPanel(page, Resolve(b.xEdge, b.x1, W, H), Resolve(b.yEdge, b.y1, W, H),
                  Resolve(b.xEdge, b.x2, W, H), Resolve(b.yEdge, b.y2, W, H));
    }
    solid_mode();
    for (const SHelpBox& b : kLabels) {
        Text(page, Resolve(b.xEdge, b.tx, W, H), Resolve(b.yEdge, b.ty, W, H) - th, b.text);
    }
}
