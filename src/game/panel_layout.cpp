#include "game/panel_layout.h"

#include <allegro.h>

#include <algorithm>
#include <cstdio>

const char* const AUTO_END_MARK = "Auto";

namespace {

// The least room between two texts of a bar, and between a text and a
// button (the design's "Score" and "Cost" come this close to theirs).
constexpr int GAP = 10;
constexpr int BUTTON_GAP = 4;
// The top bar's buttons ("+G" ... "V") take the last 100 pixels but 20.
constexpr int TOP_BUTTONS = 100;
constexpr int ROW_HEIGHT = 15;

int Width(const std::string& text) { return text_length(font, text.c_str()); }

std::string Format(const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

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

namespace {

// The top bar: each text at its design place or right after the one before;
// one that would reach the buttons first moves left into the room before
// them, and when there is none, it and the rest go to a second row, which
// ends at the screen's right edge (so that the help's pointers to it stand
// clear of those to the first row's texts, which begin at the left).
int FlowTopBar(SPanelText* fields, const int* designX, int count, int W) {
    int cursor = 0;
    int wrapAt = count;
    for (int i = 0; i < count; i++) {
        SPanelText& f = fields[i];
        const int w = Width(f.sText);
        const int right = W - TOP_BUTTONS - BUTTON_GAP;
        int x = std::max(designX[i], cursor);
        if (x + w > right) {
            if (right - w < cursor) {
                wrapAt = i;
                break;
            }
            x = right - w;
        }
        f.nX = x;
        f.nY = 3;
        cursor = x + w + GAP;
    }
    if (wrapAt == count) return ROW_HEIGHT;
    int end = W - 2;
    for (int i = count - 1; i >= wrapAt; i--) {
        SPanelText& f = fields[i];
        f.nX = std::max(2, end - Width(f.sText));
        f.nY = 3 + ROW_HEIGHT;
        end = f.nX - GAP;
    }
    return 2 * ROW_HEIGHT;
}

// One stretch of the bottom bar between `left` and `right`: the same rule,
// without a second row (the bar is one line high).
void FlowSegment(SPanelText* const* fields, const int* designX, int count, int left, int right) {
    int cursor = left;
    for (int i = 0; i < count; i++) {
        SPanelText& f = *fields[i];
        const int w = Width(f.sText);
        int x = std::max(designX[i], cursor);
        if (x + w > right) x = std::max(cursor, right - w);
        f.nX = x;
        cursor = x + w + GAP;
    }
}

}  // namespace

bool BoxesMeet(const SBox& a, const SBox& b) {
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

SPanelLayout LayOutPanel(const SPlanet& planet, int gameTime, int enemies, bool autoEnd, int W, int H) {
    SPanelLayout layout;
    layout.nW = W;
    layout.nH = H;
    SPanelText* f = layout.fields;
    f[FIELD_ENERGY].sText = Format("E: %d", planet.nEnergy);
    f[FIELD_HARVEST].sText = Format("| %d", planet.nHarvestable);
    f[FIELD_CHARGE].sText = Format("Sl: %d", planet.nShieldCharge);
    f[FIELD_GENERATORS].sText = Format("G: %d", planet.nGenerators);
    f[FIELD_SHIELDS].sText = Format("S: %d", planet.nShields);
    f[FIELD_ACTION].sText = GetActionText(planet);
    char cost[64];
    FormatCostText(planet, cost, sizeof cost);
    f[FIELD_COST].sText = cost;
    static const int kTopX[] = {2, 92, 182, 272, 322, 372, 600};
    layout.nTopBarBottom = FlowTopBar(f, kTopX, FIELD_COST + 1, W);

    char time[64];
    std::snprintf(time, sizeof time, "Time: %03d.%02d", gameTime / 100, gameTime % 100);
    f[FIELD_TIME].sText = time;
    f[FIELD_ENEMIES].sText = Format("Enemies: %d", enemies);
    f[FIELD_SCORE].sText = Format("Score: %d", planet.nScore);
    f[FIELD_AUTO].sText = autoEnd ? AUTO_END_MARK : "";
    for (int i = FIELD_TIME; i < NUM_PANEL_FIELDS; i++) f[i].nY = H - 12;

    // Left of "End Turn", and between it and "Quit".
    SPanelText* left[] = {&f[FIELD_TIME], &f[FIELD_ENEMIES]};
    const int leftX[] = {2, 120};
    FlowSegment(left, leftX, 2, 0, W / 2 - 100 - BUTTON_GAP);
    const int rightStart = W / 2 + 100 + BUTTON_GAP;
    SPanelText* right[] = {&f[FIELD_SCORE]};
    const int rightX[] = {W - 150};
    FlowSegment(right, rightX, 1, rightStart, W - 80 - BUTTON_GAP);
    // On the "End Turn" button, left of its label: the turns end by themselves.
    f[FIELD_AUTO].nX = W / 2 - 96;
    f[FIELD_AUTO].nY = H - 19;
    return layout;
}
