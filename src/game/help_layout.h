// Where the help overlay's labels and its column of controls stand: the
// design's places where they fit; on a smaller screen, or beside longer
// numbers, each label follows the field it explains and moves apart from
// the others.
#pragma once

#include <utility>
#include <vector>

#include "game/panel_layout.h"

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
