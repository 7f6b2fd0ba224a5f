/*
 * Draws the control panel and the help overlay over it. DrawGUI lays the panel out with
 * LayOutPanel, keeps that layout in g_LastPanel, shades the top bar and the bottom bar's pieces,
 * then writes each non-empty field. DrawHelp reuses that layout so its labels point at the texts
 * where they were last drawn, then draws pointers, the two lines to the planet, label boxes and
 * texts, and the controls column when aids are on.
 */
#include "game/panel.h"

#include <allegro.h>

#include "game/player_aids.h"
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

// The panel as last drawn: the help points at its texts where they stand.
static SPanelLayout g_LastPanel;


void DrawGUI(SPlanet* planet, int gameTime, int enemies, bool autoEnd) {
    BITMAP* page = GetDrawPage();
    int W = GetScreenW();
    int H = GetScreenH();
    g_LastPanel = LayOutPanel(*planet, gameTime, enemies, autoEnd, W, H);
    // Boxes are filled in translucent mode and the texts written after solid_mode, so the text is
    // not blended with the panel colour.
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    DrawPanel(page, 0, 0, W, g_LastPanel.nTopBarBottom);
    // The bottom bar stops one pixel short of each side of the 200-wide middle panel, which alone
    // is 30 pixels high.
    DrawPanel(page, 0, H - 15, W / 2 - 101, H);
    DrawPanel(page, W / 2 + 101, H - 15, W, H);
    DrawPanel(page, W / 2 - 100, H - 30, W / 2 + 100, H);
    solid_mode();
    for (const SPanelText& field : g_LastPanel.fields) {
        if (!field.sText.empty()) Text(page, field.nX, field.nY, field.sText.c_str());
    }
}

static void DrawControls(BITMAP* page, const SControlsColumn& column) {
    if (!column.bShown) return;
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    DrawPanel(page, column.box.x1, column.box.y1, column.box.x2, column.box.y2);
    solid_mode();
    int y = column.nFirstY;
    for (const auto& line : column.vLines) {
        textout_ex(page, font, line.first, column.nKeyX, y, COL_GUIDE, -1);
        Text(page, column.nActionX, y, line.second);
        y += column.nLineStep;
    }
}

void DrawHelp(SPlanet* planet, int viewX, int viewY) {
    BITMAP* page = GetDrawPage();
    int W = GetScreenW();
    int H = GetScreenH();
    // Rebuilt only when the screen size differs, with time and enemies at zero; otherwise the help
    // follows exactly what DrawGUI last showed.
    if (g_LastPanel.nW != W || g_LastPanel.nH != H) g_LastPanel = LayOutPanel(*planet, 0, 0, false, W, H);
    const std::vector<SHelpLabel> labels = LayOutHelp(g_LastPanel);
    int sx = planet->nX - viewX;
    int sy = planet->nY - viewY;

    for (const SHelpLabel& label : labels) {
        if (label.bPointer) vline(page, label.nPointerX, label.nPointerY1, label.nPointerY2, COL_TEXT);
    }
    // The last two labels point at the planet and at its harvest circle.
    const SHelpLabel& planetLabel = labels[labels.size() - 2];
    const SHelpLabel& zoneLabel = labels[labels.size() - 1];
    aa_line(page, planetLabel.box.x2, planetLabel.nTextY + text_height(font) / 2, sx, sy, COL_TEXT);
    // R grows by 4 per generator from 10, e.g. 3 generators give 22; the line ends on the circle's
    // side facing the label's right edge: sx + R when the planet lies left of that edge, sx - R
    // otherwise.
    int R = planet->nGenerators * 4 + 10;
    const int zoneX = zoneLabel.box.x2;
    aa_line(page, zoneX, zoneLabel.nTextY + text_height(font) / 2, sx <= zoneX - 1 ? sx + R : sx - R, sy, COL_TEXT);

    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    for (const SHelpLabel& label : labels) DrawPanel(page, label.box.x1, label.box.y1, label.box.x2, label.box.y2);
    solid_mode();
    for (const SHelpLabel& label : labels) Text(page, label.nTextX, label.nTextY, label.pText);

    // Laid out after the labels, so the column can be placed clear of them.
    if (PlayerAidsOn()) DrawControls(page, LayOutControls(g_LastPanel, labels));
}
