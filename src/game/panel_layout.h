// Where the control panel's texts and the help overlay's labels stand, for
// any accepted screen size. At 800 by 600 and above, with numbers of the
// usual length, everything stands where the design puts it; where a text
// would run into its neighbour, into a button or off the screen, it moves
// along its bar (or to a second row of the top bar), and the help's labels
// follow the fields they explain and move apart where they would meet.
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

struct SHelpLabel {
    const char* pText;
    SBox box;       // the translucent box
    int nTextX;     // the text's top-left corner
    int nTextY;
    bool bPointer;  // a vertical pointer line from the bar to the box
    int nPointerX;
    int nPointerY1;
    int nPointerY2;
};

// The sixteen labels of the help, in the design's order. The last two
// ("Your Planet", "Mass Absorption Zone") point at the planet: their lines
// are drawn to it and are not part of the label.
std::vector<SHelpLabel> LayOutHelp(const SPanelLayout& panel);

// The help's column of controls (an aid): its box and lines, placed where
// it meets no label and no pointer. Each line is a key and what it does.
struct SControlsColumn {
    SBox box;
    int nKeyX;       // left edge of the keys
    int nActionX;    // left edge of what they do
    int nFirstY;     // top of the first line
    int nLineStep;
    std::vector<std::pair<const char*, const char*>> vLines;
    bool bShown;     // false when the screen has no room left for it
};
SControlsColumn LayOutControls(const SPanelLayout& panel, const std::vector<SHelpLabel>& labels);
