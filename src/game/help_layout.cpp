#include "game/help_layout.h"

#include <allegro.h>

#include <algorithm>
#include <iterator>

namespace {

// A label of the help as the design places it: its box relative to the
// pointer, and the pointer relative to the field it explains (or to the
// screen's right edge for the buttons, which never move).
struct SLabelEntry {
    const char* text;
    int field;       // EPanelField, or -1: x counted from `fromRight` edge
    int pointerDx;   // pointer x = field x + this, or W + this
    int left, right; // the box's edges relative to the pointer
    int y1;          // top of the box; from the bottom edge when negative
    bool pointer;
};

const SLabelEntry kLabelEntries[] = {
    {"Current Energy Reserves", FIELD_ENERGY, 38, -30, 160, 100, true},
    {"Harvestable Energy", FIELD_HARVEST, 48, -90, 60, 70, true},
    {"Shield Charge", FIELD_CHARGE, 48, -70, 40, 40, true},
    {"Number of Generators", FIELD_GENERATORS, 28, -60, 105, 70, true},
    {"Number of Shields", FIELD_SHIELDS, 28, -40, 100, 40, true},
    {"Action for the Next Turn", FIELD_ACTION, 98, -110, 90, 100, true},
    {"Energy Cost to do the Action", FIELD_COST, 70, -190, 35, 70, true},
    {"Build Generator", -1, -90, -120, 10, 100, true},
    {"Build Shield", -1, -70, -90, 10, 130, true},
    {"Toggle Grid", -1, -50, -90, 10, 160, true},
    {"Cycle Subspace View", -1, -30, -150, 10, 190, true},
    {"Game Time(seconds)", FIELD_TIME, 68, -60, 90, -100, true},
    {"Enemy Planets Left", FIELD_ENEMIES, 75, -115, 35, -70, true},
    {"Your Score", FIELD_SCORE, 60, -60, 25, -70, true},
    {"Your Planet", -2, 100, 0, 90, 200, false},
    {"Mass Absorption Zone", -2, 100, 0, 170, 400, false},
};

constexpr int LABEL_HEIGHT = 15;
constexpr int LABEL_STEP = 30;  // the design's labels stand 30 pixels apart
constexpr int FIRST_STEP = 40;  // the design's highest labels

// Two labels side by side keep this much room between them, or they read
// as one line (the design's keep far more).
constexpr int LABEL_ROOM = 6;

SBox Widened(const SBox& b) { return {b.x1 - LABEL_ROOM, b.y1, b.x2 + LABEL_ROOM, b.y2}; }

struct SPlaced {
    std::vector<SBox> boxes;
    std::vector<SBox> pointers;

    bool Free(const SBox& box, const SBox* pointer) const {
        for (const SBox& b : boxes)
            if (BoxesMeet(Widened(b), box) || (pointer && BoxesMeet(b, *pointer))) return false;
        for (const SBox& p : pointers)
            if (BoxesMeet(p, box)) return false;
        return true;
    }
};

SHelpLabel MakeLabel(const SLabelEntry& entry, int pointerX, int x1, int y1, const SPanelLayout& panel) {
    const int th = text_height(font) / 2;
    SHelpLabel label;
    label.pText = entry.text;
    label.box = {x1, y1, x1 + entry.right - entry.left, y1 + LABEL_HEIGHT};
    label.nTextX = x1 + 2;
    // The design centres the bottom labels' text a pixel higher.
    label.nTextY = y1 + (entry.y1 >= 0 ? 8 : 7) - th;
    label.bPointer = entry.pointer;
    label.nPointerX = pointerX;
    if (entry.y1 >= 0) {  // from the top bar down to the box
        label.nPointerY1 = panel.nTopBarBottom;
        label.nPointerY2 = y1;
    } else {  // from the box down to the bottom bar
        label.nPointerY1 = y1 + LABEL_HEIGHT;
        label.nPointerY2 = panel.nH - 15;
    }
    return label;
}

}  // namespace

// Where a label's pointer stands: at its field, at the screen's right edge
// for the buttons, or nowhere for the planet's two.
static int PointerX(const SLabelEntry& entry, const SPanelLayout& panel) {
    if (entry.field >= 0) return panel.fields[entry.field].nX + entry.pointerDx;
    if (entry.field == -1) return panel.nW + entry.pointerDx;
    return entry.pointerDx;
}

// Strictly: the label's box meets no other box or pointer, and its pointer
// no other box. Loosely, where the screen is too crowded for that: its box
// meets no other box (a pointer may then run under a label).
static bool Fits(const SHelpLabel& label, const SPanelLayout& panel, const SPlaced& placed, bool strict) {
    const SBox pointer = {label.nPointerX, label.nPointerY1, label.nPointerX, label.nPointerY2};
    const bool inside = label.box.y1 > panel.nTopBarBottom && label.box.y2 < panel.nH - 15;
    if (!inside) return false;
    if (strict) return placed.Free(label.box, label.bPointer ? &pointer : nullptr);
    for (const SBox& b : placed.boxes)
        if (BoxesMeet(Widened(b), label.box)) return false;
    return true;
}

// The design's place for the label where it is free. Else a label hanging
// from the top bar takes the highest free step of the staircase, its box
// reaching right from its pointer as far as it can (so that the pointers of
// labels further left, placed after it, run past it); any other label the
// nearest free place, a step up or down and two pixels sideways at a time.
static SHelpLabel PlaceLabel(const SLabelEntry& entry, const SPanelLayout& panel, const SPlaced& placed) {
    const int W = panel.nW;
    const int H = panel.nH;
    const int pointerX = PointerX(entry, panel);
    const int width = entry.right - entry.left;
    const int designX = std::max(0, std::min(pointerX + entry.left, W - 1 - width));
    const int designY = entry.y1 >= 0 ? entry.y1 : H + entry.y1;
    const SHelpLabel design = MakeLabel(entry, pointerX, designX, designY, panel);
    if (Fits(design, panel, placed, true)) return design;

    const int minX = std::max(0, entry.pointer ? pointerX - width : designX - 100);
    const int maxX = std::min(W - 1 - width, entry.pointer ? pointerX : designX + 100);
    for (bool strict : {true, false}) {
        if (entry.pointer && entry.y1 >= 0) {
            for (int y = FIRST_STEP; y + LABEL_HEIGHT < H - 15; y += LABEL_STEP) {
                for (int x = std::min(maxX, pointerX - 2); x >= minX; x -= 2) {
                    const SHelpLabel candidate = MakeLabel(entry, pointerX, x, y, panel);
                    if (Fits(candidate, panel, placed, strict)) return candidate;
                }
            }
        }
        for (int k = 0; k < 2 * H / LABEL_STEP; k++) {
            const int y = designY + (k + 1) / 2 * LABEL_STEP * (k % 2 == 1 ? 1 : -1);
            for (int s = 0; s <= W + 1; s++) {
                const int x = designX + (s + 1) / 2 * 2 * (s % 2 == 1 ? -1 : 1);
                if (x < minX || x > maxX) continue;
                const SHelpLabel candidate = MakeLabel(entry, pointerX, x, y, panel);
                if (Fits(candidate, panel, placed, strict)) return candidate;
            }
        }
    }
    return design;
}

std::vector<SHelpLabel> LayOutHelp(const SPanelLayout& panel) {
    constexpr int count = sizeof(kLabelEntries) / sizeof(kLabelEntries[0]);
    // Placed as a staircase: the fields' labels, whose boxes reach right of
    // their pointers, from the rightmost pointer to the leftmost; then the
    // buttons', which reach left, from the leftmost. Each pointer then runs
    // down past the labels placed before it. The design's own places meet
    // nothing, so where they fit every label keeps its own.
    std::vector<int> order;
    for (int i = 0; i < count; i++) order.push_back(i);
    auto pointerOf = [&](int i) { return PointerX(kLabelEntries[i], panel); };
    // Equal pointers keep the design's order.
    std::sort(order.begin(), order.begin() + FIELD_COST + 1, [&](int a, int b) {
        return pointerOf(a) != pointerOf(b) ? pointerOf(a) > pointerOf(b) : a < b;
    });
    std::sort(order.begin() + FIELD_COST + 1, order.begin() + FIELD_COST + 5, [&](int a, int b) {
        return pointerOf(a) != pointerOf(b) ? pointerOf(a) < pointerOf(b) : a < b;
    });

    std::vector<SHelpLabel> labels(count);
    SPlaced placed;
    for (int i : order) {
        const SHelpLabel label = PlaceLabel(kLabelEntries[i], panel, placed);
        placed.boxes.push_back(label.box);
        if (label.bPointer)
            placed.pointers.push_back({label.nPointerX, label.nPointerY1, label.nPointerX, label.nPointerY2});
        labels[i] = label;
    }
    return labels;
}

namespace {

// The README's tables, short enough for the smallest screen.
const std::pair<const char*, const char*> kControls[] = {
    {"Left drag", "move (wormhole)"},
    {"Right drag", "fire into space"},
    {"Shift+right", "fire into subspace"},
    {"PgUp/PgDn", "shot energy +/-"},
    {"G / S", "generator / shield"},
    {"Esc", "cancel the order"},
    {"Tab", "end the turn"},
    {"Arrows", "scroll the view"},
    {"Home", "centre your planet"},
    {"M", "minimap (click it)"},
    {"A", "end turns by itself"},
    {"F2 / F3", "background / grid"},
    {"F5 / F6", "colours"},
    {"F9 / F10", "chat size / scores"},
    {"Enter", "chat (= - scroll)"},
    {"R / Esc", "restart / menu (end)"},
};

constexpr int CONTROLS_GAP = 10;  // between a key and what it does
constexpr int CONTROLS_STEP = 10;
constexpr int CONTROLS_PAD = 4;
constexpr int CONTROLS_MARGIN = 6;  // from labels, pointers and the bars

}  // namespace

SControlsColumn LayOutControls(const SPanelLayout& panel, const std::vector<SHelpLabel>& labels) {
    SControlsColumn column;
    column.vLines.assign(std::begin(kControls), std::end(kControls));
    column.nLineStep = CONTROLS_STEP;
    int keyWidth = 0;
    int actionWidth = 0;
    for (const auto& line : column.vLines) {
        keyWidth = std::max(keyWidth, text_length(font, line.first));
        actionWidth = std::max(actionWidth, text_length(font, line.second));
    }
    const int w = CONTROLS_PAD * 2 + keyWidth + CONTROLS_GAP + actionWidth;
    const int h = CONTROLS_PAD * 2 + static_cast<int>(column.vLines.size()) * CONTROLS_STEP - 2;

    SPlaced placed;
    for (const SHelpLabel& label : labels) {
        placed.boxes.push_back({label.box.x1 - CONTROLS_MARGIN, label.box.y1 - CONTROLS_MARGIN,
                                label.box.x2 + CONTROLS_MARGIN, label.box.y2 + CONTROLS_MARGIN});
        if (label.bPointer)
            placed.boxes.push_back({label.nPointerX - CONTROLS_MARGIN, label.nPointerY1,
                                    label.nPointerX + CONTROLS_MARGIN, label.nPointerY2});
    }
    // From the right edge leftward and from the top downward: the first
    // place where the column meets nothing.
    const int top = panel.nTopBarBottom + CONTROLS_MARGIN;
    const int bottom = panel.nH - 15 - CONTROLS_MARGIN;
    column.bShown = false;
    for (int x1 = panel.nW - CONTROLS_MARGIN - w; x1 >= CONTROLS_MARGIN && !column.bShown; x1 -= 10) {
        for (int y1 = top; y1 + h <= bottom; y1 += 5) {
            const SBox box = {x1, y1, x1 + w, y1 + h};
            if (!placed.Free(box, nullptr)) continue;
            column.box = box;
            column.bShown = true;
            break;
        }
    }
    column.nKeyX = column.box.x1 + CONTROLS_PAD;
    column.nActionX = column.nKeyX + keyWidth + CONTROLS_GAP;
    column.nFirstY = column.box.y1 + CONTROLS_PAD;
    return column;
}
