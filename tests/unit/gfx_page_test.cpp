#include <gtest/gtest.h>

#include <allegro.h>
#include <cmath>

#include "gfx/page.h"

namespace {

// Points the page at a test bitmap and, optionally, Allegro's `screen` at a
// second one, so that what ShowPage shows can be read back.
class PageTest : public ::testing::Test {
protected:
    void SetUp() override {
        page = create_bitmap(640, 480);
        shown = create_bitmap(640, 480);
        clear_bitmap(page);
        clear_to_color(shown, 255);
        SetDrawPage(page);
    }
    void TearDown() override {
        screen = nullptr;
        SetDrawPage(nullptr);
        destroy_bitmap(shown);
        destroy_bitmap(page);
    }
    void CaptureScreen() { screen = shown; }

    static bool AllPixels(BITMAP* bmp, int value) {
        for (int y = 0; y < bmp->h; ++y)
            for (int x = 0; x < bmp->w; ++x)
                if (getpixel(bmp, x, y) != value) return false;
        return true;
    }
    static int CountInRows(BITMAP* bmp, int y0, int y1, int value) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < bmp->w; ++x) n += getpixel(bmp, x, y) == value;
        return n;
    }

    BITMAP* page = nullptr;
    BITMAP* shown = nullptr;
};

const int kSpiral[20][2] = {
    {50, 0},     {18, 56},    {-46, 49},   {-76, -8},   {-50, -68},
    {9, -93},    {71, -73},   {109, -21},  {111, 44},   {80, 100},
    {24, 135},   {-39, 140},  {-100, 117}, {-146, 71},  {-171, 11},
    {-171, -53}, {-149, -114}, {-108, -164}, {-53, -198}, {8, -213},
};

TEST_F(PageTest, ScreenSizeFollowsThePageWithoutAGraphicsMode) {
    EXPECT_EQ(GetDrawPage(), page);
    EXPECT_EQ(GetScreenW(), 640);
    EXPECT_EQ(GetScreenH(), 480);
    SetDrawPage(nullptr);
    EXPECT_EQ(GetDrawPage(), nullptr);
    EXPECT_EQ(GetScreenW(), 0);
    EXPECT_EQ(GetScreenH(), 0);
}

TEST_F(PageTest, InitFailsWithoutAGraphicsModeAndNothingBreaks) {
    SetDrawPage(nullptr);
    EXPECT_FALSE(InitGfx());
    EXPECT_EQ(GetDrawPage(), nullptr);
    ShowPage();
    DrawProgress(0.5f, "status", "headline");
    DeInitGfx();
}

TEST_F(PageTest, ShowPageClearsTheHeadlessPage) {
    clear_to_color(page, 77);
    ShowPage();
    EXPECT_TRUE(AllPixels(page, 0));
}

TEST_F(PageTest, ShowPageCopiesToTheScreenThenClears) {
    CaptureScreen();
    clear_to_color(page, 42);
    putpixel(page, 639, 479, 9);
    ShowPage();
    EXPECT_EQ(getpixel(shown, 0, 0), 42);
    EXPECT_EQ(getpixel(shown, 639, 479), 9);
    EXPECT_TRUE(AllPixels(page, 0));
}

struct ProgressCase {
    float progress;
    int filled;
    int colour;
};

TEST_F(PageTest, ProgressFillsRingsInOrder) {
    const ProgressCase cases[] = {
        {0.0f, 0, 0},      {0.049f, 0, 0},     {0.5f, 10, 80},     {1.0f, 20, 80},
        {1.1f, 20, 100},   {-3.0f, 0, 0},      {1e30f, 20, 100},   {NAN, 0, 0},
    };
    const int cx = 320, cy = 240;
    CaptureScreen();
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.progress);
        clear_to_color(shown, 255);
        DrawProgress(c.progress, "Done!", "Building space");
        EXPECT_TRUE(AllPixels(page, 0)) << "the page is left clear";
        for (int i = 0; i < 20; ++i) {
            SCOPED_TRACE(i);
            const int x = cx + kSpiral[i][0], y = cy + kSpiral[i][1];
            const int inside = i < c.filled ? c.colour : 0;
            EXPECT_EQ(getpixel(shown, x, y), inside);
            EXPECT_EQ(getpixel(shown, x - 6, y + 5), inside);
            EXPECT_EQ(getpixel(shown, x + 12, y), 0) << "the hollow stays black";
            EXPECT_EQ(getpixel(shown, x + 14, y), 50);
            EXPECT_EQ(getpixel(shown, x, y - 14), 50);
            EXPECT_EQ(getpixel(shown, x - 10, y - 10), 50);
        }
    }
}

TEST_F(PageTest, ProgressWritesHeadlineAndStatusLines) {
    CaptureScreen();
    clear_to_color(shown, 255);
    DrawProgress(0.25f, "Done!", "Building space");
    const int th = text_height(font);
    EXPECT_GT(CountInRows(shown, 50, 50 + th, 80), 0);
    EXPECT_GT(CountInRows(shown, 440, 440 + th, 80), 0);
    EXPECT_EQ(CountInRows(shown, 50, 50 + th, 255), 0) << "opaque text background";

    DrawProgress(0.25f, "", "");
    EXPECT_EQ(CountInRows(shown, 50, 50 + th, 80), 0);
    EXPECT_EQ(CountInRows(shown, 440, 440 + th, 80), 0);
}

}  // namespace
