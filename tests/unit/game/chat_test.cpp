/*
 * Tests the chat log and the score table. PutInChat appends to g_sChatBuffer and plays SND_CHAT,
 * ClearChat empties the buffer, and DrawChat draws the newest lines onto the page set by
 * SetDrawPage. The drawing tests build an expected bitmap with Allegro text calls in the layout
 * the chat should produce, then compare it pixel by pixel with the page the game drew. SetUp and
 * TearDown both clear the chat because the buffer is global and would carry over between tests.
 * ScoreTable adds a subtraction colour map on top of this fixture and restores the previous map
 * afterwards.
 */
#include <allegro.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "../sim/test_world.h"
#include "game/chat.h"
#include "gfx/page.h"
#include "shared/assets.h"

namespace {

// A page to draw on and a second one for what it should show.
class ChatDrawing : public testing::Test {
protected:
    void SetUp() override {
        // The bitmaps are 8-bit, so getpixel returns palette indices that can be compared
        // directly. The 400 by 300 size is assumed by ExpectRow and ExpectPageAsDrawn.
        page = create_bitmap_ex(8, 400, 300);
        expected = create_bitmap_ex(8, 400, 300);
        clear_to_color(page, 0);
        clear_to_color(expected, 0);
        SetDrawPage(page);
        ClearChat();
    }
    void TearDown() override {
        SetDrawPage(nullptr);
        destroy_bitmap(expected);
        destroy_bitmap(page);
        ClearChat();
    }
    // Row k from the bottom, as the chat lays it out.
    void ExpectRow(int k, const std::string& text) {
        // Worked example with the 8-pixel default font: row 0 lands at y = 300 - 50 + 4 = 254, and
        // each row above it is 15 pixels higher. The colour fades by 2 per row, so row 9 is drawn
        // in 92.
        int y = 300 - 50 - 15 * k + text_height(font) / 2;
        // A background of -1 draws the text transparently, so only glyph pixels change.
        textout_ex(expected, font, text.c_str(), 10, y, 110 - 2 * k, -1);
    }
    void ExpectPageAsDrawn() {
        // Mismatches are counted rather than asserted one by one, so a wrong drawing gives a
        // single failure.
        int differing = 0;
        for (int y = 0; y < 300; y++)
            for (int x = 0; x < 400; x++) differing += getpixel(page, x, y) != getpixel(expected, x, y);
        EXPECT_EQ(differing, 0);
    }
    BITMAP* page = nullptr;
    BITMAP* expected = nullptr;
};

void FillChat(int lines) {
    // Lines are numbered from 0, so the newest of n lines is "line n-1".
    for (int i = 0; i < lines; i++) PutInChat(("line " + std::to_string(i)).c_str());
}

}  // namespace

TEST(Chat, EveryLinePlaysTheChatSoundOnceAndIsKeptAsSent) {
    SoundProbe chime(SND_CHAT);
    ClearChat();
    // The format directives must be stored literally, not expanded. The empty line that follows
    // still counts as a line and plays the sound.
    PutInChat("Vega: %s%n hello");
    PutInChat("");
    EXPECT_EQ(chime.Plays(), 2);
    ASSERT_EQ(g_sChatBuffer.size(), 2u);
    EXPECT_EQ(g_sChatBuffer[0], "Vega: %s%n hello");
    ClearChat();
    EXPECT_TRUE(g_sChatBuffer.empty());
}

TEST_F(ChatDrawing, NewestLineAtTheBottomFadingUpward) {
    FillChat(12);
    DrawChat(10, 0);
    for (int k = 0; k < 10; k++) ExpectRow(k, "line " + std::to_string(11 - k));
    ExpectPageAsDrawn();
}

TEST_F(ChatDrawing, ScrolledChatMarksTheHiddenNewerLines) {
    FillChat(12);
    DrawChat(10, 2);
    ExpectRow(0, "V V V");
    for (int k = 1; k < 10; k++) ExpectRow(k, "line " + std::to_string(9 - k));
    ExpectPageAsDrawn();
}

TEST_F(ChatDrawing, FewerLinesThanRowsAndNoRowsAtAll) {
    FillChat(3);
    // Five rows but only three lines: rows 3 and 4 stay blank.
    DrawChat(5, 0);
    for (int k = 0; k < 3; k++) ExpectRow(k, "line " + std::to_string(2 - k));
    ExpectPageAsDrawn();

    clear_to_color(page, 0);
    clear_to_color(expected, 0);
    DrawChat(0, 1);  // chat size 3
    DrawChat(0, 0);
    // The expected page is blank, so scrolling past every line draws no "V V V" marker either.
    DrawChat(10, 3);  // scrolled past every line
    ExpectPageAsDrawn();
}

TEST_F(ChatDrawing, NameWithFormatCharactersIsDrawnAsText) {
    // The line is drawn verbatim, with no format expansion.
    PutInChat("%s%s%s%n");
    DrawChat(2, 0);
    ExpectRow(0, "%s%s%s%n");
    ExpectPageAsDrawn();
}

namespace {

class ScoreTable : public ChatDrawing {
protected:
    void SetUp() override {
        ChatDrawing::SetUp();
        // Translucent panels darken by 30: the subtraction map the game sets.
        for (int src = 0; src < PAL_SIZE; src++)
            for (int dst = 0; dst < PAL_SIZE; dst++) map.data[src][dst] = static_cast<unsigned char>(dst > 30 ? dst - 30 : 0);
        // The global color_map is kept so that TearDown can put it back.
        saved = color_map;
        color_map = &map;
        // A background of 40 makes the darkened panel (10) distinct from untouched pixels.
        clear_to_color(page, 40);
        clear_to_color(expected, 40);
    }
    void TearDown() override {
        color_map = saved;
        ChatDrawing::TearDown();
    }
    // The table as it should look with the planets in the given order.
    void ExpectTable(const PlanetVector& planets, const std::vector<int>& order, int highlight) {
        // Worked example for three planets: h = 45, the first row starts at (300 - 45) / 2 = 127,
        // and the panel spans y 107 to 192.
        int h = 15 * static_cast<int>(order.size());
        int t = text_height(font) / 2;
        rectfill(expected, 100, (300 - h) / 2 - 20, 300, (300 + h) / 2 + 20, 10);
        for (size_t k = 0; k < order.size(); k++) {
            const SPlanet& p = planets[order[k]];
            int y = (300 - h) / 2 + 15 * static_cast<int>(k) + t;
            // The highlighted planet's name is drawn in 128 and every other name in 110.
            textout_ex(expected, font, p.sName.c_str(), 120, y, order[k] == highlight ? 128 : 110, -1);
            // Scores are right-aligned at x 280, and a destroyed planet's score is drawn in 50.
            textout_right_ex(expected, font, std::to_string(p.nScore).c_str(), 280, y, p.bDead ? 50 : 110, -1);
        }
    }
    COLOR_MAP map;
    COLOR_MAP* saved = nullptr;
};

PlanetVector Planets(const std::vector<std::pair<int, bool>>& scores) {
    PlanetVector planets;
    for (size_t i = 0; i < scores.size(); i++) {
        SPlanet p;
        // Planets are named "A", "B", "C" and so on by their index.
        p.sName = std::string(1, static_cast<char>('A' + i));
        p.nScore = scores[i].first;
        p.bDead = scores[i].second;
        planets.push_back(p);
    }
    return planets;
}

}  // namespace

TEST(ScoreCompare, HigherFirstDestroyedBehind) {
    // The result follows comparator sign: -1 puts a first. Higher scores come first, a destroyed
    // planet comes after any living one whatever its score, and equal planets compare 0.
    struct Case {
        int scoreA;
        bool deadA;
        int scoreB;
        bool deadB;
        int result;
    } cases[] = {
        {5, false, 3, false, -1},
        {3, false, 5, false, 1},
        {4, false, 4, false, 0},
        {3, true, 0, false, 1},
        {0, false, 3, true, -1},
        {2, true, 2, true, 0},
        {-5, false, 0, true, -1},
    };
    for (const Case& c : cases) {
        SPlanet a, b;
        a.nScore = c.scoreA;
        a.bDead = c.deadA;
        b.nScore = c.scoreB;
        b.bDead = c.deadB;
        // score_compare takes pointers to SScore entries that each wrap a planet pointer, as qsort
        // would pass them.
        SScore sa{&a}, sb{&b};
        EXPECT_EQ(score_compare(&sa, &sb), c.result) << c.scoreA << " vs " << c.scoreB;
    }
}

TEST_F(ScoreTable, RebuildDrawsNothingThenListsBestFirst) {
    PlanetVector planets = Planets({{0, false}, {3, true}, {2, false}});
    // With a highlight of -1, the page must stay plain background.
    DrawScores(&planets, -1);
    ExpectPageAsDrawn();  // nothing drawn yet

    DrawScores(&planets, 0);
    // C (2, alive) comes first, then A (0, alive), and B comes last because it is destroyed,
    // despite holding the highest score.
    ExpectTable(planets, {2, 0, 1}, 0);
    ExpectPageAsDrawn();
}

TEST_F(ScoreTable, EqualScoresKeepTheirPlacesFromFrameToFrame) {
    PlanetVector planets = Planets({{1, false}, {1, false}, {1, false}, {0, false}});
    DrawScores(&planets, -1);
    planets[3].nScore = 2;  // D leads: the table is sorted once
    // D is highlighted here; the three tied planets follow it in some qsort order.
    DrawScores(&planets, 3);
    // Whatever order qsort left the three equal ones in, it stays as long as
    // the scores do.
    blit(page, expected, 0, 0, 0, 0, 400, 300);
    for (int frame = 0; frame < 3; frame++) {
        // Each frame is redrawn over fresh background, so any reshuffle of the tied names would
        // move pixels.
        clear_to_color(page, 40);
        DrawScores(&planets, 3);
        ExpectPageAsDrawn();
    }
}

TEST_F(ScoreTable, AnOrderedTableIsNotResorted) {
    // B and C tie; listed B before C in the planet order, the table keeps it.
    PlanetVector planets = Planets({{5, false}, {1, false}, {1, false}});
    DrawScores(&planets, -1);
    // C is highlighted; B stays above C because of its place in the planet order.
    DrawScores(&planets, 2);
    ExpectTable(planets, {0, 1, 2}, 2);
    ExpectPageAsDrawn();
}
