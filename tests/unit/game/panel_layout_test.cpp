/*
 * Tests the pure layout functions. LayOutPanel places the texts of the top and bottom bars from a
 * planet, the time, the enemy count, the auto-end flag and the screen size. LayOutHelp derives the
 * help labels and their pointers from that panel, and LayOutControls places the controls column
 * clear of those labels. Text boxes are measured with text_length and an 8-pixel line, and
 * BoxesMeet tests overlap. The first test pins the exact design coordinates at 4:3 sizes from 800
 * wide; the second checks the non-overlap rules over small, odd and large screens and extreme
 * numbers.
 */
#include "game/help_layout.h"
#include "game/panel_layout.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The box is inclusive: it spans text_length minus 1 pixels across and rows y to y + 7.
SBox TextBox(const SPanelText& t) { return {t.nX, t.nY, t.nX + text_length(font, t.sText.c_str()) - 1, t.nY + 7}; }

std::string Show(const SBox& b) {
    return "(" + std::to_string(b.x1) + "," + std::to_string(b.y1) + ")-(" + std::to_string(b.x2) + "," +
           std::to_string(b.y2) + ")";
}

SPlanet OrdinaryPlanet() {
    SPlanet p;
    p.nEnergy = 12345;
    p.nHarvestable = 48000;
    p.nState = 2;  // "Action: Destroying Subspace", the longest order
    p.fWavePower = 30000.0f;
    return p;
}

SPlanet HugeNumbers() {
    SPlanet p;
    // INT_MIN is written as -2147483647 - 1 because the literal 2147483648 does not fit in an int.
    p.nEnergy = 2147483647;
    p.nHarvestable = 2147483647;
    p.nShieldCharge = -2147483647 - 1;
    p.nGenerators = 100000;
    p.nShields = 100000;
    p.nState = 1;
    p.fWavePower = 2.0e9f;
    p.nScore = -1000000;
    return p;
}

// At 800 by 600 and above, numbers of the usual length stand where the
// design puts them, and so do the help's labels.
TEST(PanelLayout, TheDesignsPlacesFromEightHundredBySixHundred) {
    for (int W : {800, 1024, 1920}) {
        // The heights are 600, 768 and 1440.
        const int H = W * 3 / 4;
        SCOPED_TRACE(W);
        SPanelLayout panel = LayOutPanel(OrdinaryPlanet(), 12345, 3, false, W, H);
        EXPECT_EQ(panel.nTopBarBottom, 15);
        // These are the x and y of each top-bar field, from index 0 to FIELD_COST, and all of them
        // sit at y 3.
        const int top[][2] = {{2, 3}, {92, 3}, {182, 3}, {272, 3}, {322, 3}, {372, 3}, {600, 3}};
        for (int i = 0; i <= FIELD_COST; i++) {
            EXPECT_EQ(panel.fields[i].nX, top[i][0]) << panel.fields[i].sText;
            EXPECT_EQ(panel.fields[i].nY, top[i][1]) << panel.fields[i].sText;
        }
        EXPECT_EQ(panel.fields[FIELD_TIME].nX, 2);
        EXPECT_EQ(panel.fields[FIELD_ENEMIES].nX, 120);
        // At 800 by 600 this is (650, 588), where the panel test looks for the score.
        EXPECT_EQ(panel.fields[FIELD_SCORE].nX, W - 150);
        EXPECT_EQ(panel.fields[FIELD_SCORE].nY, H - 12);
        // With auto-end off, the auto field's text is empty.
        EXPECT_TRUE(panel.fields[FIELD_AUTO].sText.empty());

        const std::vector<SHelpLabel> labels = LayOutHelp(panel);
        // There is one entry per label, in LayOutHelp's order. A pointerX of -1 means that label's
        // pointer position is not checked.
        const struct {
            int x1, y1, x2, y2, pointerX;
        } design[] = {
            {10, 100, 200, 115, 40},           {50, 70, 200, 85, 140},
            {160, 40, 270, 55, 230},           {240, 70, 405, 85, 300},
            {310, 40, 450, 55, 350},           {360, 100, 560, 115, 470},
            {480, 70, 705, 85, 670},           {W - 210, 100, W - 80, 115, W - 90},
            {W - 160, 130, W - 60, 145, W - 70}, {W - 140, 160, W - 40, 175, W - 50},
            {W - 180, 190, W - 20, 205, W - 30}, {10, H - 100, 160, H - 85, 70},
            {80, H - 70, 230, H - 55, 195},    {W - 150, H - 70, W - 65, H - 55, W - 90},
            {100, 200, 190, 215, -1},          {100, 400, 270, 415, -1},
        };
        ASSERT_EQ(labels.size(), 16u);
        for (size_t i = 0; i < labels.size(); i++) {
            SCOPED_TRACE(labels[i].pText);
            EXPECT_EQ(labels[i].box.x1, design[i].x1);
            EXPECT_EQ(labels[i].box.y1, design[i].y1);
            EXPECT_EQ(labels[i].box.x2, design[i].x2);
            EXPECT_EQ(labels[i].box.y2, design[i].y2);
            // Each label's text is inset 2 pixels from the left edge of its box.
            EXPECT_EQ(labels[i].nTextX, design[i].x1 + 2);
            if (design[i].pointerX >= 0) {
                EXPECT_EQ(labels[i].nPointerX, design[i].pointerX);
            }
        }
        // Label 0's text sits 4 below its box top of 100, while label 11's sits 3 below its box
        // top of H - 100.
        EXPECT_EQ(labels[0].nTextY, 104);
        EXPECT_EQ(labels[11].nTextY, H - 97);
        // Label 0's pointer starts at the bottom of the top bar (15), and label 11's ends at the
        // top of the bottom bar (H - 15).
        EXPECT_EQ(labels[0].nPointerY1, 15);
        EXPECT_EQ(labels[11].nPointerY2, H - 15);
    }
}

// Whatever the screen and however long the numbers: every text of the
// panel in its bar and on the screen, none on another or on a button; every
// label of the help between the bars and none on another; the column of
// controls on the screen and clear of them all.
TEST(PanelLayout, NothingOverlapsAtAnySizeWithAnyNumbers) {
    const struct {
        int w, h;
    } sizes[] = {{640, 480}, {800, 480}, {640, 600}, {700, 520}, {800, 600}, {1024, 768}, {1920, 1080}};
    const struct {
        const char* what;
        SPlanet planet;
        int time, enemies;
        bool autoEnd;
    } states[] = {
        {"ordinary", OrdinaryPlanet(), 12345, 3, false},
        {"ordinary, auto-end on", OrdinaryPlanet(), 12345, 3, true},
        {"huge numbers", HugeNumbers(), 9999999, 63, true},
    };
    for (const auto& size : sizes) {
        const int W = size.w, H = size.h;
        // These are the top-right button row, the "End Turn" button 200 wide centred at the bottom
        // from H - 30, and "Quit" in the bottom-right 80 by 15.
        const SBox buttons[] = {{W - 100, 0, W - 21, 14}, {W / 2 - 100, H - 30, W / 2 + 99, H - 1},
                                {W - 80, H - 15, W - 1, H - 1}};
        for (const auto& state : states) {
            SCOPED_TRACE(std::to_string(W) + "x" + std::to_string(H) + " " + state.what);
            SPanelLayout panel = LayOutPanel(state.planet, state.time, state.enemies, state.autoEnd, W, H);
            std::vector<SBox> texts;
            for (int i = 0; i < NUM_PANEL_FIELDS; i++) {
                // Empty fields, such as the auto field when auto-end is off, have no box to check.
                if (panel.fields[i].sText.empty()) continue;
                const SBox box = TextBox(panel.fields[i]);
                // Fields up to FIELD_COST belong to the top bar, and the rest belong to the bottom
                // bar.
                const bool top = i <= FIELD_COST;
                EXPECT_TRUE(box.x1 >= 0 && box.x2 < W) << panel.fields[i].sText << " " << Show(box);
                if (top) {
                    EXPECT_LT(box.y2, panel.nTopBarBottom) << panel.fields[i].sText;
                } else if (i != FIELD_AUTO) {
                    // The auto text is exempt from this check because it sits inside "End Turn",
                    // which rises to H - 30.
                    EXPECT_GE(box.y1, H - 15) << panel.fields[i].sText;
                }
                if (i == FIELD_AUTO) {
                    // Inside "End Turn", clear of its label.
                    const SBox label = {W / 2 - 32, H - 19, W / 2 + 31, H - 12};
                    EXPECT_FALSE(BoxesMeet(box, label));
                    EXPECT_TRUE(BoxesMeet(box, buttons[1]));
                } else {
                    for (const SBox& b : buttons) EXPECT_FALSE(BoxesMeet(box, b)) << panel.fields[i].sText << " on a button";
                }
                // Each text is checked against the texts already placed, so every pair is tested
                // once.
                for (const SBox& t : texts) EXPECT_FALSE(BoxesMeet(box, t)) << panel.fields[i].sText << " " << Show(box);
                texts.push_back(box);
            }
            EXPECT_EQ(panel.fields[FIELD_AUTO].sText.empty(), !state.autoEnd);

            // Where there is room, no pointer runs under a label either.
            const bool roomy = W >= 800 && H >= 600 && state.planet.nEnergy < 1000000;
            const std::vector<SHelpLabel> labels = LayOutHelp(panel);
            for (size_t i = 0; i < labels.size(); i++) {
                const SHelpLabel& l = labels[i];
                SCOPED_TRACE(l.pText);
                EXPECT_TRUE(l.box.x1 >= 0 && l.box.x2 < W) << Show(l.box);
                // Labels must lie strictly between the two bars.
                EXPECT_GT(l.box.y1, panel.nTopBarBottom) << Show(l.box);
                EXPECT_LT(l.box.y2, H - 15) << Show(l.box);
                // The +1 allows the text to end on the box's inclusive right edge.
                EXPECT_LE(l.nTextX + text_length(font, l.pText), l.box.x2 + 1) << "the text fits its box";
                for (size_t j = 0; j < labels.size(); j++) {
                    if (j == i) continue;
                    if (j < i) {
                        // Apart, with room to read them as two.
                        const SBox wide = {labels[j].box.x1 - 6, labels[j].box.y1, labels[j].box.x2 + 6, labels[j].box.y2};
                        EXPECT_FALSE(BoxesMeet(l.box, wide)) << "meets " << labels[j].pText;
                    }
                    if (labels[j].bPointer && roomy) {
                        // A pointer is treated as a vertical line one pixel wide at nPointerX.
                        const SBox pointer = {labels[j].nPointerX, labels[j].nPointerY1, labels[j].nPointerX,
                                              labels[j].nPointerY2};
                        EXPECT_FALSE(BoxesMeet(l.box, pointer)) << "crossed by the pointer of " << labels[j].pText;
                    }
                }
            }

            const SControlsColumn column = LayOutControls(panel, labels);
            // The column's box means nothing unless it is shown, so the test stops here if it is
            // not.
            ASSERT_TRUE(column.bShown);
            EXPECT_TRUE(column.box.x1 >= 0 && column.box.x2 < W && column.box.y1 > panel.nTopBarBottom &&
                        column.box.y2 < H - 15)
                << Show(column.box);
            for (const SHelpLabel& l : labels) EXPECT_FALSE(BoxesMeet(column.box, l.box)) << l.pText;
            // Worked example: three lines from nFirstY 100 with a step of 10 put the last line's
            // bottom row at 100 + 20 + 7 = 127.
            const int lastLineBottom = column.nFirstY + static_cast<int>(column.vLines.size() - 1) * column.nLineStep + 7;
            EXPECT_LE(lastLineBottom, column.box.y2);
            for (const auto& line : column.vLines)
                EXPECT_LE(column.nActionX + text_length(font, line.second), column.box.x2 + 1) << line.second;
        }
    }
}

}  // namespace
