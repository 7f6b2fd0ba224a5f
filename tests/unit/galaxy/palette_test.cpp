/*
 * Tests the colour palette list. LoadPalettesFrom takes the image names from the palette0,
 * palette1, … keys of the Allegro configuration, or lists the folder when there are none. It loads
 * each image's palette and applies the current one. F5 and F6 step through the list, and
 * SavePaletteChanges writes the choice back. Each test gets a new temporary folder, and the
 * keyboard state and configuration are reset before and after it. Every test image carries a tag
 * in colour 1, so the tests can tell which file a loaded or applied palette came from.
 */
#include "galaxy/palette.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "input/input_functions.h"

namespace {

namespace fs = std::filesystem;

// Every test palette carries its tag in colour 1, so the tests can tell which
// file a loaded or applied palette came from (tags below 64: components are 6-bit).
int TagOf(const RGB* pal) { return pal[1].r; }

class PaletteTest : public ::testing::Test {
protected:
    fs::path dir;
    fs::path palettes;

    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, so the folder name is read back from
        // templ.
        char templ[] = "/tmp/starmatter-palette-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        dir = templ;
        palettes = dir / "palettes";
        fs::create_directory(palettes);
        // Clears keys held from an earlier test, so they do not count as presses here.
        ResetInput();
    }

    void TearDown() override {
        // Leave no configuration pointing into the removed folder.
        set_config_data("", 0);
        ResetInput();
        fs::remove_all(dir);
    }

    // Every colour is black except colour 1, whose red component holds the tag, and the whole
    // bitmap is drawn in colour 1.
    void WriteImage(const std::string& name, int tag) {
        PALETTE pal;
        for (int i = 0; i < PAL_SIZE; i++) pal[i] = RGB{0, 0, 0, 0};
        pal[1].r = static_cast<unsigned char>(tag);
        BITMAP* bmp = create_bitmap_ex(8, 4, 4);
        clear_to_color(bmp, 1);
        ASSERT_EQ(save_bitmap((palettes / name).c_str(), bmp, pal), 0) << name;
        destroy_bitmap(bmp);
    }

    void WriteText(const fs::path& path, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before anything reads it.
        std::ofstream(path) << text;
    }

    void UseSettings(const std::string& text) {
        fs::path ini = dir / "settings.ini";
        set_config_data("", 0);  // or Allegro writes the old configuration over the new file
        WriteText(ini, text);
        set_config_file(ini.c_str());
    }

    void Load() { LoadPalettesFrom(palettes.c_str()); }

    std::vector<int> LoadedTags() {
        std::vector<int> tags;
        // Tags in list order, one per loaded palette.
        for (int i = 0; i < GetPaletteCount(); i++) tags.push_back(TagOf(GetPaletteEntry(i)->pal));
        return tags;
    }

    int AppliedTag() {
        PALETTE now;
        // Reads back what was last applied to the screen.
        get_palette(now);
        return TagOf(now);
    }

    void Press(std::vector<int> down) {
        char keys[INPUT_NUM_KEYS] = {};
        for (int k : down) keys[k] = 1;
        // The first update with the keys down counts as a press. The second, with the same keys,
        // is a hold and must not step again. The last update releases them.
        UpdateInputFrom(keys, 0, 0, 0, 0);
        UpdatePalettes();
        UpdateInputFrom(keys, 0, 0, 0, 0);  // held, not pressed again
        UpdatePalettes();
        char none[INPUT_NUM_KEYS] = {};
        UpdateInputFrom(none, 0, 0, 0, 0);
    }

    // Three palettes a, b, c with tags 10, 20, 30, named in the settings.
    void LoadThree(int stored) {
        WriteImage("a.bmp", 10);
        WriteImage("b.bmp", 20);
        WriteImage("c.bmp", 30);
        // current_palette is set to stored, which the loader reduces into the list.
        UseSettings("palette0 = a.bmp\npalette1 = b.bmp\npalette2 = c.bmp\ncurrent_palette = " +
                    std::to_string(stored) + "\n");
        Load();
        ASSERT_EQ(GetPaletteCount(), 3);
    }
};

TEST_F(PaletteTest, ListEndsAtTheFirstMissingKey) {
    WriteImage("a.bmp", 10);
    WriteImage("b.bmp", 20);
    WriteImage("c.bmp", 30);
    WriteImage("e.bmp", 50);
    // palette3 is missing, so the list ends there and e.bmp under palette4 is never loaded.
    UseSettings("palette0 = c.bmp\npalette1 = a.bmp\npalette2 = b.bmp\npalette4 = e.bmp\n");
    Load();
    EXPECT_EQ(LoadedTags(), (std::vector<int>{30, 10, 20}));
    EXPECT_EQ(GetCurrentPalette(), 0);
    EXPECT_EQ(AppliedTag(), 30);
    // Indices past the end, or below 0, give nullptr.
    EXPECT_EQ(GetPaletteEntry(3), nullptr);
    EXPECT_EQ(GetPaletteEntry(-1), nullptr);
}

TEST_F(PaletteTest, StoredIndexIsReducedIntoTheList) {
    struct Case {
        int stored, expected;
    } cases[] = {{0, 0}, {2, 2}, {4, 1}, {-1, 0}};  // -1 as unsigned is 2^32 - 1, which is 0 mod 3
    for (const Case& c : cases) {
        LoadThree(c.stored);
        EXPECT_EQ(GetCurrentPalette(), c.expected) << c.stored;
        EXPECT_EQ(AppliedTag(), 10 * (c.expected + 1)) << c.stored;
    }
}

TEST_F(PaletteTest, KeysStepAndWrap) {
    struct Case {
        // F5 steps back and F6 steps forward, both wrapping around three palettes. Pressed
        // together they cancel out.
        int start;
        std::vector<int> keys;
        int expected;
    } cases[] = {
        {0, {KEY_F5}, 2},
        {2, {KEY_F6}, 0},
        {1, {KEY_F6}, 2},
        {1, {KEY_F5}, 0},
        {1, {KEY_F5, KEY_F6}, 1},
        {0, {KEY_F5, KEY_F6}, 0},
        {1, {KEY_A}, 1},
    };
    for (const Case& c : cases) {
        LoadThree(c.start);
        // Black has tag 0, so an AppliedTag of 0 afterwards shows the palette was not applied
        // again.
        set_palette(black_palette);
        Press(c.keys);
        EXPECT_EQ(GetCurrentPalette(), c.expected) << c.start << " " << c.keys.size();
        // A key that changed nothing leaves whatever is on screen alone;
        // any F5 or F6 press re-applies the palette.
        bool pressed = c.keys[0] != KEY_A;
        EXPECT_EQ(AppliedTag(), pressed ? 10 * (c.expected + 1) : 0);
    }
}

TEST_F(PaletteTest, ChoiceIsSavedAtExit) {
    LoadThree(0);
    Press({KEY_F5});
    // The F5 press moved the choice from 0 to 2, and that is the value saved.
    SavePaletteChanges();
    flush_config_file();
    // Reads the file again, so the check sees what was written to disk.
    set_config_file((dir / "settings.ini").c_str());
    EXPECT_EQ(get_config_int(nullptr, "current_palette", -1), 2);
    // A list named by the settings is the player's: it is not rewritten.
    EXPECT_STREQ(get_config_string(nullptr, "palette0", ""), "a.bmp");
    EXPECT_STREQ(get_config_string(nullptr, "palette3", ""), "");
}

TEST_F(PaletteTest, WithoutKeysTheFolderIsUsedAndThenSaved) {
    WriteImage("b.png", 20);
    WriteImage("a.bmp", 10);
    // The extension is matched whatever its case.
    WriteImage("c.PCX", 30);
    WriteImage("d.tga", 40);
    // A text file and a folder named like a bitmap, neither of which may enter the list.
    WriteText(palettes / "readme.txt", "not a palette");
    fs::create_directory(palettes / "sub.bmp");
    // palette0 is missing, so the stale palette1 key is ignored and the folder is listed, in name
    // order. current_palette 1 then picks b.png, tag 20.
    UseSettings("current_palette = 1\npalette1 = stale.bmp\n");
    Load();
    EXPECT_EQ(LoadedTags(), (std::vector<int>{10, 20, 30, 40}));
    EXPECT_EQ(AppliedTag(), 20);

    SavePaletteChanges();
    flush_config_file();
    set_config_file((dir / "settings.ini").c_str());
    // A list taken from the folder is written back as keys, ending after the last palette.
    EXPECT_STREQ(get_config_string(nullptr, "palette0", ""), "a.bmp");
    EXPECT_STREQ(get_config_string(nullptr, "palette1", ""), "b.png");
    EXPECT_STREQ(get_config_string(nullptr, "palette2", ""), "c.PCX");
    EXPECT_STREQ(get_config_string(nullptr, "palette3", ""), "d.tga");
    EXPECT_STREQ(get_config_string(nullptr, "palette4", ""), "");
    // The next start reads the same list back from the keys.
    Load();
    EXPECT_EQ(LoadedTags(), (std::vector<int>{10, 20, 30, 40}));
    EXPECT_EQ(GetCurrentPalette(), 1);
}

// A broken file, a missing file, names leading out of palettes/ and a full path are all skipped.
// Skipped entries get no index, so current_palette 1 picks the second palette loaded, c.bmp, tag
// 30.
TEST_F(PaletteTest, BadFilesAreSkippedAndNotCounted) {
    WriteImage("a.bmp", 10);
    WriteImage("c.bmp", 30);
    WriteText(palettes / "broken.bmp", "this is no bitmap");
    WriteImage("../outside.bmp", 60);
    fs::create_directory(palettes / "sub");
    UseSettings(
        "palette0 = broken.bmp\npalette1 = a.bmp\npalette2 = missing.bmp\n"
        "palette3 = ../outside.bmp\npalette4 = " +
        (palettes / "c.bmp").string() + "\npalette5 = sub/../c.bmp\npalette6 = c.bmp\ncurrent_palette = 1\n");
    Load();
    EXPECT_EQ(LoadedTags(), (std::vector<int>{10, 30}));
    EXPECT_EQ(AppliedTag(), 30);
}

TEST_F(PaletteTest, NothingLoadableFallsBackToAGreyRamp) {
    // Once with no keys at all and once with only a broken entry and an index beyond it.
    const char* settings[] = {"", "palette0 = broken.bmp\ncurrent_palette = 5\n"};
    for (const char* text : settings) {
        WriteText(palettes / "broken.bmp", "junk");
        UseSettings(text);
        Load();
        ASSERT_EQ(GetPaletteCount(), 1) << text;
        EXPECT_EQ(GetCurrentPalette(), 0);
        const RGB* pal = GetPaletteEntry(0)->pal;
        EXPECT_EQ(pal[0].r, 0);
        // Expected: a grey ramp from 0 to 63, never falling, with equal red, green and blue.
        EXPECT_EQ(pal[255].r, 63);
        for (int i = 1; i < PAL_SIZE; i++) {
            EXPECT_GE(pal[i].r, pal[i - 1].r) << i;
            EXPECT_EQ(pal[i].g, pal[i].r);
            EXPECT_EQ(pal[i].b, pal[i].r);
        }
        // With a single palette, stepping wraps back to 0.
        Press({KEY_F6});
        EXPECT_EQ(GetCurrentPalette(), 0);
        // The ramp is not a file, so no key is written for it.
        SavePaletteChanges();
        // The broken.bmp key from the settings stays as it was, and nothing is added when there
        // was no key.
        EXPECT_STREQ(get_config_string(nullptr, "palette0", ""), text[0] ? "broken.bmp" : "");
    }
}

}  // namespace
