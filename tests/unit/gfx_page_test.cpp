/*
 * Tests for the page module, which hands out the draw page and screen size, shows the page on
 * Allegro's screen and then clears it, and draws the loading screen. The fixture gives a 640 by
 * 480 page, plus a "shown" bitmap filled with 255 that CaptureScreen installs as screen.
 * ForgetShownScreen is called each time the screen is swapped or wiped, because DrawProgress
 * redraws only what changed since its last call. The final test runs a whole load both ways and
 * checks that partial redraws give the same picture as full ones.
 */
#include <gtest/gtest.h>

#include <allegro.h>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "gfx/page.h"

namespace {

// Points the page at a test bitmap and, optionally, Allegro's `screen` at a
// second one, so that what ShowPage shows can be read back.
class PageTest : public ::testing::Test {
protected:
    // shown starts at 255, so any pixel the code leaves untouched stands out.
    void SetUp() override {
        page = create_bitmap(640, 480);
        shown = create_bitmap(640, 480);
        clear_bitmap(page);
        clear_to_color(shown, 255);
        SetDrawPage(page);
    }
    void TearDown() override {
        // screen is cleared before shown is destroyed, so Allegro's global never points at a freed
        // bitmap.
        screen = nullptr;
        SetDrawPage(nullptr);
        destroy_bitmap(shown);
        destroy_bitmap(page);
    }
    void CaptureScreen() {
        screen = shown;
        ForgetShownScreen();
    }

    static bool AllPixels(BITMAP* bmp, int value) {
        for (int y = 0; y < bmp->h; ++y)
            for (int x = 0; x < bmp->w; ++x)
                if (getpixel(bmp, x, y) != value) return false;
        return true;
    }
    // Counts the matches in rows y0 up to but not including y1, across the full width.
    static int CountInRows(BITMAP* bmp, int y0, int y1, int value) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < bmp->w; ++x) n += getpixel(bmp, x, y) == value;
        return n;
    }

    BITMAP* page = nullptr;
    BITMAP* shown = nullptr;
};

// The centres of the 20 progress rings, in fill order, as offsets from the screen centre (320,
// 240).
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
    // With no page the size falls to 0, because the size comes from the page and not from a
    // graphics mode.
    EXPECT_EQ(GetScreenW(), 0);
    EXPECT_EQ(GetScreenH(), 0);
}

TEST_F(PageTest, InitFailsWithoutAGraphicsModeAndNothingBreaks) {
    SetDrawPage(nullptr);
    // Headless, InitGfx fails, and the following calls must then run without a page.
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
    // The cases work out to one ring per 0.05: 0.5 fills 10 and 1.0 fills all 20 in colour 80.
    // Above 1, including 1e30, all rings turn colour 100, while negative values and NaN fill none.
    const ProgressCase cases[] = {
        {0.0f, 0, 0},      {0.049f, 0, 0},     {0.5f, 10, 80},     {1.0f, 20, 80},
        {1.1f, 20, 100},   {-3.0f, 0, 0},      {1e30f, 20, 100},   {NAN, 0, 0},
    };
    const int cx = 320, cy = 240;
    CaptureScreen();
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.progress);
        clear_to_color(shown, 255);
        ForgetShownScreen();
        DrawProgress(c.progress, "Done!", "Building space");
        // DrawProgress writes only to the screen and leaves the page as it found it.
        EXPECT_TRUE(AllPixels(page, 0)) << "the page is left clear";
        for (int i = 0; i < 20; ++i) {
            SCOPED_TRACE(i);
            const int x = cx + kSpiral[i][0], y = cy + kSpiral[i][1];
            // A ring is sampled at its centre and at (-6, +5) for the fill, at +12 for the black
            // hollow, and at radius 14 for the outline in colour 50.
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
    // The headline sits on rows from 50 and the status line on rows from 440, both in colour 80.
    EXPECT_GT(CountInRows(shown, 50, 50 + th, 80), 0);
    EXPECT_GT(CountInRows(shown, 440, 440 + th, 80), 0);
    EXPECT_EQ(CountInRows(shown, 50, 50 + th, 255), 0) << "opaque text background";

    // Empty strings must erase the previous text, not just skip drawing it.
    DrawProgress(0.25f, "", "");
    EXPECT_EQ(CountInRows(shown, 50, 50 + th, 80), 0);
    EXPECT_EQ(CountInRows(shown, 440, 440 + th, 80), 0);
}

}  // namespace

// A load's calls one after another (shape stages, done, turbulence stages,
// done, a new headline, progress going back): after each call the screen
// holds exactly what a full redraw of that call shows, and the page is clear.
// At 800 by 600 the parts lie apart and only the rings and lines that changed
// are drawn again; at 640 by 480 the headline touches a ring and every call
// draws it all.
TEST_F(PageTest, ProgressRedrawsOnlyWhatChangedAndShowsTheSamePicture) {
    struct Call {
        float progress;
        const char* status;
        const char* headline;
    };
    std::vector<Call> calls;
    // Eight shape stages, 0 to 0.875 in steps of 0.125.
    for (int y = 0; y < 128; y += 16) calls.push_back({y / 128.0f, "Generating Shape...", "A"});
    calls.push_back({1.1f, "Done!", "A"});
    // Twenty-one turbulence stages, 0 to 2040 in steps of 102.
    for (int y = 0; y < 2048; y += 102) calls.push_back({y / 2048.0f, "Applying Turbulence...", "A"});
    calls.push_back({1.1f, "Done!", "A"});
    calls.push_back({0.3f, "Done!", "Another headline, longer than the first"});
    calls.push_back({0.1f, "", "Another headline, longer than the first"});

    for (int size : {800, 640}) {
        // Gives 800 by 600 and 640 by 480.
        const int W = size, H = size * 3 / 4;
        SCOPED_TRACE(testing::Message() << W << "x" << H);
        BITMAP* bigPage = create_bitmap(W, H);
        BITMAP* bigScreen = create_bitmap(W, H);
        clear_bitmap(bigPage);
        SetDrawPage(bigPage);
        screen = bigScreen;
        ForgetShownScreen();
        // Full redraws: a page shown in between means the screen no longer
        // holds the loading screen.
        std::vector<BITMAP*> want;
        for (const Call& c : calls) {
            // Showing the page before each call marks the screen as overwritten, so each reference
            // is a full redraw.
            ShowPage();
            DrawProgress(c.progress, c.status, c.headline);
            BITMAP* copy = create_bitmap(W, H);
            blit(bigScreen, copy, 0, 0, 0, 0, W, H);
            want.push_back(copy);
        }
        // A single ShowPage, then the calls run back to back, so each one may redraw only what
        // changed since the call before it.
        ShowPage();
        for (size_t k = 0; k < calls.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "call " << k);
            DrawProgress(calls[k].progress, calls[k].status, calls[k].headline);
            bool same = true;
            for (int y = 0; y < H && same; ++y)
                for (int x = 0; x < W && same; ++x) same = bigScreen->line[y][x] == want[k]->line[y][x];
            EXPECT_TRUE(same);
            EXPECT_TRUE(AllPixels(bigPage, 0));
        }
        for (BITMAP* b : want) destroy_bitmap(b);
        // Hands back the fixture's page and clears screen before the local bitmaps are destroyed,
        // so neither global points at a freed bitmap.
        SetDrawPage(page);
        screen = nullptr;
        destroy_bitmap(bigPage);
        destroy_bitmap(bigScreen);
    }
}

