// Where the control panel's texts stand, for any accepted screen size. At
// 800 by 600 and above, with numbers of the usual length, everything stands
// where the design puts it; where a text would run into its neighbour, into
// a button or off the screen, it moves along its bar (or to a second row of
// the top bar).
#pragma once

#include <string>
#include <vector>

#include "shared/world.h"

enum EPanelField {
    FIELD_ENERGY,
    FIELD_HARVEST,
    FIELD_CHARGE,
    FIELD_GENERATORS,
    FIELD_SHIELDS,
    FIELD_ACTION,
    FIELD_COST,
    FIELD_TIME,
    FIELD_ENEMIES,
    FIELD_SCORE,
    FIELD_AUTO,  // the auto-end mark (an aid), on the "End Turn" button while auto-end is on
    NUM_PANEL_FIELDS
};

struct SPanelText {
    std::string sText;  // empty: not shown
    int nX = 0;
    int nY = 0;
};

struct SPanelLayout {
    int nW = 0;
    int nH = 0;
    int nTopBarBottom = 15;  // 15, or 30 when the top bar's texts take two rows
    SPanelText fields[NUM_PANEL_FIELDS];
};

// The panel's two texts for the planet's order: "Action: ..." and "Cost: ...".
const char* GetActionText(const SPlanet& planet);
void FormatCostText(const SPlanet& planet, char* out, int size);

// The mark the bottom bar shows while auto-end is on.
extern const char* const AUTO_END_MARK;

SPanelLayout LayOutPanel(const SPlanet& planet, int gameTime, int enemies, bool autoEnd, int W, int H);

// A rectangle with both corners included, as rectfill draws it.
struct SBox {
    int x1, y1, x2, y2;
};
bool BoxesMeet(const SBox& a, const SBox& b);
