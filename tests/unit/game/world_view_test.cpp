/*
 * Unit tests draw the world view onto an 800 by 600 ScopedPage and read pixels back to check the
 * grid, the pulse colour, planet symbols, the bomb guide, planet labels and particles. The tests
 * share global state: g_nTime drives the pulse, InputScript sets the mouse position that the label
 * drawing reads, and the particle test installs Allegro's global color_map. The PlanetsView
 * fixture sets all of its state in its constructor and puts g_nTime back to 0 in its destructor,
 * so later tests see the dark pulse.
 */
#include <allegro.h>
#include <gtest/gtest.h>

#include "app/app_state.h"
#include "galaxy/galaxy.h"
#include "game/world_view.h"
#include "gfx/page.h"
#include "input_script.h"

namespace {

// Counts every pixel that is not 0, which on a cleared page means every pixel something drew.
int CountNonZero(BITMAP* bmp) {
    int n = 0;
    for (int y = 0; y < bmp->h; y++)
        for (int x = 0; x < bmp->w; x++) n += getpixel(bmp, x, y) != 0;
    return n;
}

TEST(WorldView, GridCrossesAreFixedToTheWorld) {
    ScopedPage screen(800, 600);
    // With no scroll the crosses sit on multiples of 128, so (128, 128) and (768, 512) are
    // centres, while (64, 64) lies between them.
    DrawGrid(0, 0);
    EXPECT_EQ(getpixel(screen.page, 128, 128), COL_GRID);
    EXPECT_EQ(getpixel(screen.page, 768, 512), COL_GRID);
    EXPECT_EQ(getpixel(screen.page, 138, 128), COL_GRID);   // arm of the cross
    EXPECT_EQ(getpixel(screen.page, 128 + 16, 128), COL_GRID);  // dotted line, every 8
    EXPECT_EQ(getpixel(screen.page, 128 + 12, 128), 0);
    EXPECT_EQ(getpixel(screen.page, 64, 64), 0);

    clear_bitmap(screen.page);
    DrawGrid(200, 50);  // first cross at (-72, -50), clipped
    // The cross at world (256, 128) lands at (256 - 200, 128 - 50) = (56, 78), and the next one
    // down the diagonal is 128 further on each axis.
    EXPECT_EQ(getpixel(screen.page, 56, 78), COL_GRID);
    EXPECT_EQ(getpixel(screen.page, 56 + 128, 78 + 128), COL_GRID);
}

TEST(WorldView, PulseColourSwingsBetweenDarkAndBright) {
    // The samples show the midpoint 60 at times 0 and 120, the peak at 30 and the trough 0 at 90.
    EXPECT_EQ(GetPulseColour(0), 60);
    // sinf of the rounded quarter turn is 1 here, so the peak is the full 120.
    EXPECT_EQ(GetPulseColour(30), 120);
    EXPECT_EQ(GetPulseColour(90), 0);
    EXPECT_EQ(GetPulseColour(120), 60);
}

// Two planets 200 pixels apart on row 300, where planet 1 is an AI planet and planet 0 is the
// local one.
struct PlanetsView : ::testing::Test {
    ScopedPage screen{800, 600};
    PlanetVector planets{2};
    InputScript input;
    PlanetsView() {
        planets[0].nX = 300;
        planets[0].nY = 300;
        planets[1].nX = 500;
        planets[1].nY = 300;
        planets[1].bAI = true;
        g_nTime = 30;  // bright symbols
        // Parks the cursor at (0, 0), away from both planets, and runs a frame so the input state
        // takes it.
        input.Mouse(0, 0, 0);
        input.Frame();
    }
    ~PlanetsView() override { g_nTime = 0; }
};

TEST_F(PlanetsView, DeadPlanetsLeaveNoTrace) {
    planets[0].bDead = true;
    planets[1].bDead = true;
    // Both draw calls use a zero view offset, so world and screen coordinates are the same in
    // these tests.
    DrawPlanets(&planets, 0, 0, 0);
    DrawPlanetNames(&planets, 0, 0, 0);
    EXPECT_EQ(CountNonZero(screen.page), 0);
}

TEST_F(PlanetsView, LocalPlanetAtRestShowsItsHarvestCircleAndNoGuide) {
    planets[1].bDead = true;
    DrawPlanets(&planets, 0, 0, 0);
    EXPECT_EQ(getpixel(screen.page, 300, 300), COL_PLANET);
    EXPECT_GT(getpixel(screen.page, 300 + 14, 300), 0);  // harvest circle, radius 14
    EXPECT_EQ(getpixel(screen.page, 300 + 40, 300), 0);  // nothing further out
    EXPECT_EQ(getpixel(screen.page, 300 + 8, 300), 120);  // race 0 star at full pulse
}

TEST_F(PlanetsView, BombGuideHasATickEveryHundredPixelsButNotAtTheTarget) {
    SPlanet& p = planets[0];
    p.nRace = 1;
    p.nState = 1;
    p.nTargetX = 550;  // 250 pixels to the right
    p.nTargetY = 300;
    p.fOrderAngle = 0.0f;
    planets[1].bDead = true;
    DrawPlanets(&planets, 0, 0, 0);
    // Ticks sit 4 pixels above the aim line at 100 and 200 pixels from the planet (x 400 and 500),
    // with none halfway at 450 and none at the target 550.
    EXPECT_EQ(getpixel(screen.page, 400, 300 - 4), COL_GUIDE);
    EXPECT_EQ(getpixel(screen.page, 500, 300 - 4), COL_GUIDE);
    EXPECT_EQ(getpixel(screen.page, 550, 300 - 4), 0);
    EXPECT_EQ(getpixel(screen.page, 450, 300 - 4), 0);
    EXPECT_EQ(getpixel(screen.page, 450, 300), COL_GUIDE);  // the aim line itself
}

TEST_F(PlanetsView, LabelsNumberOthersAndNameThePlanetUnderTheCursor) {
    BITMAP* expected = create_bitmap(800, 600);
    // Labels are centred vertically on a point 22 pixels below the planet, so the expected text
    // starts at 300 - half + 22.
    int half = text_height(font) / 2;

    // With the cursor away, only the AI planet gets a label, its number "1"; the matching pixel
    // count shows planet 0 draws no text.
    DrawPlanetNames(&planets, 0, 0, 0);
    clear_bitmap(expected);
    textout_centre_ex(expected, font, "1", 500, 300 - half + 22, COL_PLANET, -1);
    EXPECT_EQ(CountNonZero(screen.page), CountNonZero(expected));
    EXPECT_EQ(getpixel(screen.page, 500, 300 - half + 22 + 3), getpixel(expected, 500, 300 - half + 22 + 3));

    planets[1].sName = "Vega";
    clear_bitmap(screen.page);
    input.Mouse(505, 296, 0);  // within 9 pixels of planet 1
    input.Frame();
    DrawPlanetNames(&planets, 0, 0, 0);
    clear_bitmap(expected);
    textout_centre_ex(expected, font, "Vega", 500, 300 - half + 22, COL_PLANET, -1);
    // A full pixel-by-pixel comparison that stops at the first mismatch, because the name must
    // replace the number exactly.
    bool same = true;
    for (int y = 0; y < 600 && same; y++)
        for (int x = 0; x < 800 && same; x++) same = getpixel(screen.page, x, y) == getpixel(expected, x, y);
    EXPECT_TRUE(same);

    // Another human's planet (a network game) is named wherever the cursor is.
    planets[1].bAI = false;
    clear_bitmap(screen.page);
    input.Mouse(0, 0, 0);
    input.Frame();
    // The expected bitmap still holds "Vega", so the human planet must be named with the cursor
    // parked at (0, 0).
    DrawPlanetNames(&planets, 0, 0, 0);
    same = true;
    for (int y = 0; y < 600 && same; y++)
        for (int x = 0; x < 800 && same; x++) same = getpixel(screen.page, x, y) == getpixel(expected, x, y);
    EXPECT_TRUE(same);
    destroy_bitmap(expected);
}

TEST(WorldView, ParticlesAreCentredOnTheirBrush) {
    ScopedPage screen(800, 600);
    COLOR_MAP addition;
    // A 128-capped addition map is set as Allegro's global color_map before anything is drawn.
    CreateAdditionMap(addition, 128);
    color_map = &addition;
    BITMAP* brush = CreateAstroBrush(40, 127, 0, 2.0f);
    ParticleList particles(1);
    particles.front().pBrush = brush;
    particles.front().nX = 1000;
    particles.front().nY = 1000;
    // The particle at world (1000, 1000) seen from view (900, 900) lands at screen (100, 100), and
    // a radius of 40 puts the left edge of its box at 60.
    DrawParticles(&particles, 900, 900);
    EXPECT_EQ(getpixel(screen.page, 100, 100), 127);  // the brush's centre
    EXPECT_EQ(getpixel(screen.page, 59, 100), 0);     // left of its box
    EXPECT_EQ(getpixel(screen.page, 60, 60), 0);      // its transparent corner
    destroy_bitmap(brush);
}

}  // namespace
