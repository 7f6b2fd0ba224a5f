/*
 * Tests WrapText and FitText, which break or shorten text to a pixel width measured with the
 * built-in font. Each case also checks every produced line against the width with text_length.
 */
#include "front/text_wrap.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The built-in font is 8 pixels a character: a width of 80 holds 10.
TEST(WrapText, FillsLinesWithWholeWordsAndCutsOnlyWordsTooLongForALine) {
    using Lines = std::vector<std::string>;
    struct Case {
        std::string text;
        int width;
        Lines lines;
    } cases[] = {
        {"short", 80, {"short"}},
        {"", 80, {}},
        {"exactly 10", 80, {"exactly 10"}},
        {"one two three four", 80, {"one two", "three four"}},
        {"abcdefghijklmnopqrstuvwxy z", 80, {"abcdefghij", "klmnopqrst", "uvwxy z"}},
        {"space_file \"/etc/passwd\": images must be inside missions/", 160,
         {"space_file", "\"/etc/passwd\":", "images must be", "inside missions/"}},
    };
    for (const Case& c : cases) {
        const Lines lines = WrapText(c.text, c.width);
        EXPECT_EQ(lines, c.lines) << c.text;
        for (const std::string& line : lines) EXPECT_LE(text_length(font, line.c_str()), c.width) << line;
    }
}

// Cut text ends in "...", which takes 24 of the width: at 40 only two 8-pixel characters fit
// before it, and at 16 not even the dots fit, so nothing is returned.
TEST(FitText, KeepsWhatFitsAndCutsTheRestWithDots) {
    struct Case {
        std::string text;
        int width;
        std::string fitted;
    } cases[] = {
        {"Labyrinth of Walls", 144, "Labyrinth of Walls"},
        {"Labyrinth of Walls", 96, "Labyrinth..."},
        {"Name:Player", 40, "Na..."},
        {"abc", 16, ""},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 40, "\xc3\xa9\xc3\xa9..."},  // never half a character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitText(c.text, c.width), c.fitted) << c.text << " in " << c.width;
        EXPECT_LE(text_length(font, FitText(c.text, c.width).c_str()), c.width);
    }
}

}  // namespace
