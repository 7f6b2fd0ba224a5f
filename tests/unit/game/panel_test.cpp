/*
 * Tests the drawing of the in-game panel. DrawGUI draws the planet's numbers and its action and
 * cost texts; GetActionText and FormatCostText map the order state to those texts; the translucent
 * panels darken only their own area through the colour map; and DrawHelp places the help labels
 * and the harvest pointer. The fixture draws on an 800 by 600 page with a subtraction map as
 * color_map and player aids turned off. Its destructor turns the aids back on for the other tests.
 */
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>

#include "game/panel.h"
#include "game/player_aids.h"
#include "gfx/page.h"
#include "input_script.h"

namespace {

struct PanelTest : ::testing::Test {
    ScopedPage screen{800, 600};
    COLOR_MAP subtraction;
    SPlanet planet;
    PanelTest() {
        CreateSubtractionMap(subtraction);
        color_map = &subtraction;
        SetPlayerAids(false);  // the design's picture
    }
    // The aids are turned back on because SetPlayerAids sets a state shared with other tests.
    ~PanelTest() override { SetPlayerAids(true); }
};

TEST_F(PanelTest, ShowsTheNumbersOfThePlanet) {
    planet.nEnergy = 12345;
    planet.nShieldCharge = 987;
    planet.nScore = 4;
    // Time is given in hundredths, so 12345 is shown as "Time: 123.45".
    DrawGUI(&planet, 12345, 3);
    EXPECT_TRUE(ShowsText(screen.page, "Time: 123.45", 2, 588));
    EXPECT_TRUE(ShowsText(screen.page, "Enemies: 3", 120, 588));
    EXPECT_TRUE(ShowsText(screen.page, "Score: 4", 650, 588));
    EXPECT_TRUE(ShowsText(screen.page, "E: 12345", 2, 3));
    EXPECT_TRUE(ShowsText(screen.page, "Sl: 987", 182, 3));
    EXPECT_TRUE(ShowsText(screen.page, "Action: Collecting Energy", 372, 3));
    EXPECT_TRUE(ShowsText(screen.page, "Cost: None", 600, 3));

    clear_bitmap(screen.page);
    DrawGUI(&planet, 7, 0);
    // The whole seconds are zero-padded to three digits.
    EXPECT_TRUE(ShowsText(screen.page, "Time: 000.07", 2, 588));
}

TEST_F(PanelTest, ActionAndCostFollowTheOrder) {
    // The cost is "None" for state -1. States 1 and 2 take it from fWavePower and ignore
    // fOrderCost; states 0, 3 and 4 take it from fOrderCost. Either way it is truncated, for
    // example 1234.9 to 1234 and 25000.7 to 25000.
    struct Case {
        int state;
        float power, cost;
        const char* action;
        const char* costText;
    } cases[] = {
        {-1, 10000, 0, "Action: Collecting Energy", "Cost: None"},
        {0, 10000, 1234.9f, "Action: Opening Wormhole", "Cost: 1234"},
        {1, 25000.7f, 5, "Action: Destroying Space", "Cost: 25000"},
        {2, 30000, 5, "Action: Destroying Subspace", "Cost: 30000"},
        {3, 10000, 40000, "Action: Building Generator", "Cost: 40000"},
        {4, 10000, 20000, "Action: Building Shield", "Cost: 20000"},
    };
    for (const Case& c : cases) {
        planet.nState = c.state;
        planet.fWavePower = c.power;
        planet.fOrderCost = c.cost;
        char cost[32];
        FormatCostText(planet, cost, sizeof(cost));
        EXPECT_STREQ(GetActionText(planet), c.action);
        EXPECT_STREQ(cost, c.costText);
    }
}

TEST_F(PanelTest, PanelsDarkenTheirAreaOnly) {
    clear_to_color(screen.page, 50);
    DrawGUI(&planet, 0, 0);
    // Panel pixels read 20 over a background of 50, a darkening of 30.
    EXPECT_EQ(getpixel(screen.page, 0, 599), 20);    // bottom-left piece
    EXPECT_EQ(getpixel(screen.page, 299, 590), 20);
    // The bottom-left piece is lower than the centre block, so this point beside the block stays
    // untouched.
    EXPECT_EQ(getpixel(screen.page, 299, 575), 50);  // beside the centre block
    EXPECT_EQ(getpixel(screen.page, 300, 570), 20);  // the centre block's corner
    EXPECT_EQ(getpixel(screen.page, 501, 585), 20);
    // The middle of the screen lies outside every panel.
    EXPECT_EQ(getpixel(screen.page, 400, 300), 50);
}

TEST_F(PanelTest, HelpLabelsAndTheHarvestPointerSide) {
    planet.nX = 269;
    planet.nY = 300;
    DrawHelp(&planet, 0, 0);
    // The label text sits 2 right of and 4 below the box corner at (10, 100) fixed by the layout
    // design.
    EXPECT_TRUE(ShowsText(screen.page, "Current Energy Reserves", 12, 104));
    EXPECT_TRUE(ShowsText(screen.page, "Game Time(seconds)", 12, 600 - 97));
    EXPECT_TRUE(ShowsText(screen.page, "Your Score", 652, 600 - 67));
    // The pointer ends on the near side of the circle: right of it at x 269.
    EXPECT_GT(getpixel(screen.page, 269 + 14, 300), 0);
    EXPECT_EQ(getpixel(screen.page, 269 - 14, 300), 0);

    clear_bitmap(screen.page);
    planet.nX = 270;
    DrawHelp(&planet, 0, 0);
    // At x 270 the pointer ends on the left side of the circle instead.
    EXPECT_GT(getpixel(screen.page, 270 - 14, 300), 0);
}

}  // namespace
