/*
 * Tests HandlePlanetInput, which turns one input frame of mouse and keys into orders on a planet.
 * The fixture installs an 800 by 600 page and a 512 by 512 subspace bitmap filled with 99, and
 * places one planet at (200, 200) with plenty of energy. Mouse sets the stored position and
 * buttons; Step then feeds a frame with the given keys and calls HandlePlanetInput with the view
 * at (0, 0). The buttons persist until they are changed, so a held press carries from one Step to
 * the next, and releasing the button between presses makes the next press a new one.
 */
#include <allegro.h>
#include <gtest/gtest.h>

#include <cmath>

#include "game/order_input.h"
#include "gfx/page.h"
#include "input_script.h"
#include "sim/planet.h"

namespace {

struct OrderInputTest : ::testing::Test {
    // Members are built in declaration order, so the page is installed before the bitmap and
    // before InputScript resets the input.
    ScopedPage screen{800, 600};
    BITMAP* subspace = create_bitmap(512, 512);
    PlanetVector planets{1};
    InputScript input;

    OrderInputTest() {
        clear_to_color(subspace, 99);
        planets[0].nX = 200;
        planets[0].nY = 200;
        planets[0].nEnergy = 100000;
    }
    ~OrderInputTest() override { destroy_bitmap(subspace); }
    SPlanet& planet() { return planets[0]; }
    void Step(std::initializer_list<int> keys = {}) {
        input.Frame(keys);
        // The last two arguments are the view offset, as the world-coordinate test shows.
        HandlePlanetInput(subspace, &planets, 0, 0, 0);
    }
};

TEST(InRect, BoundsAreStrict) {
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {{5, 5, true}, {0, 5, false}, {10, 5, false}, {5, 0, false}, {5, 10, false}, {1, 9, true}};
    for (const Case& c : cases) EXPECT_EQ(InRect(c.x, c.y, 0, 0, 10, 10), c.inside) << c.x << "," << c.y;
}

TEST_F(OrderInputTest, LeftButtonMovesExceptOverTheGameButtons) {
    // A mask of 1 is the left button and 2 is the right button.
    input.Mouse(400, 300, 1);
    Step();
    EXPECT_EQ(planet().nState, 0);
    EXPECT_EQ(planet().nTargetX, 400);
    EXPECT_EQ(planet().nTargetY, 300);
    // Held on to the "End Turn" button, the top-right row and by "Quit":
    // the order given elsewhere stays.
    for (auto [x, y] : {std::pair{400, 580}, std::pair{750, 5}, std::pair{760, 590}}) {
        input.Mouse(x, y, 1);
        Step();
        EXPECT_EQ(planet().nTargetX, 400) << x << "," << y;
    }
}

TEST_F(OrderInputTest, MoveFollowsThePointerInWorldCoordinates) {
    input.Mouse(100, 50, 1);
    input.Frame();
    // Screen point (100, 50) plus the view offset (150, 120) gives the world target (250, 170).
    HandlePlanetInput(subspace, &planets, 0, 150, 120);
    EXPECT_EQ(planet().nTargetX, 250);
    EXPECT_EQ(planet().nTargetY, 170);
}

TEST_F(OrderInputTest, RightDragOpensAWaveSymmetricAboutTheAnchor) {
    planet().nRace = 0;
    // The press is 100 to the right of the planet at (200, 200), so the anchor direction is angle
    // 0.
    input.Mouse(300, 200, 2);  // anchor straight right
    Step();
    EXPECT_EQ(planet().nState, 1);
    EXPECT_FLOAT_EQ(planet().fOrderAngle, planet().fOrderParam);  // a press alone: width 0
    // A point 100 below an anchor that lies 100 from the planet opens a half-width of pi/4. The
    // expected fOrderAngle is the anchor's angle minus that width, wrapped into 0..2pi.
    input.Mouse(300, 300, 2);  // drag 45 degrees sideways
    Step();
    EXPECT_NEAR(planet().fOrderParam, M_PI / 4, 1e-5);
    EXPECT_NEAR(planet().fOrderAngle, 2 * M_PI - M_PI / 4, 1e-5);
    EXPECT_EQ(planet().nTargetX, 300);  // the anchor stays where the press was
}

TEST_F(OrderInputTest, ShiftSendsWavesAndBombsIntoSubspace) {
    planet().nRace = 0;
    input.Mouse(300, 200, 2);
    // With race 0, shift held at the press gives state 2 rather than 1.
    Step({KEY_LSHIFT});
    EXPECT_EQ(planet().nState, 2);

    planet().nRace = 1;
    input.Mouse(300, 260, 2);
    Step({KEY_RSHIFT});
    EXPECT_EQ(planet().nState, 2);
    // Shift is released while the right button stays held, so the order returns to state 1, aimed
    // along atan2(60, 100) from the planet to (300, 260).
    Step();
    EXPECT_EQ(planet().nState, 1);
    EXPECT_NEAR(planet().fOrderAngle, std::atan2(60.0, 100.0), 1e-5);
}

TEST_F(OrderInputTest, CapitalistsLaunchProbesOrBurstsByShiftAtThePress) {
    planet().nRace = 2;
    input.Mouse(300, 200, 2);
    Step();
    EXPECT_EQ(planet().nState, 1);  // probe
    // Releasing the button ends the probe so that the next press starts a new order.
    input.buttons = 0;
    Step();

    input.Mouse(300, 200, 2);
    Step({KEY_LSHIFT});
    EXPECT_EQ(planet().nState, 2);  // burst anchored at the press
    EXPECT_EQ(planet().nTargetX, 300);

    // Shift pressed only in the middle of a probe drag: the order stays a
    // probe, with the fan computed from the probe's reachable point.
    input.buttons = 0;
    Step();
    input.Mouse(300, 200, 2);
    Step();
    input.Mouse(300, 250, 2);
    Step({KEY_LSHIFT});
    EXPECT_EQ(planet().nState, 1);
    EXPECT_FLOAT_EQ(planet().fOrderAngle, 0.0f);
}

TEST_F(OrderInputTest, KeysChangePowerAndGiveEconomyOrders) {
    // The power starts at 10000, so PgDn leaves it unchanged there, and each fresh PgUp press adds
    // 10000.
    Step({KEY_PGDN});
    EXPECT_EQ(planet().fWavePower, 10000.0f);
    Step({KEY_PGUP});
    EXPECT_EQ(planet().fWavePower, 20000.0f);
    Step({KEY_PGUP});
    EXPECT_EQ(planet().fWavePower, 20000.0f);  // still held: not a new press
    Step({KEY_G});
    EXPECT_EQ(planet().nState, 3);
    Step({KEY_S});
    EXPECT_EQ(planet().nState, 4);
    // Esc cancels the order, leaving state -1.
    Step({KEY_ESC});
    EXPECT_EQ(planet().nState, -1);
}

TEST_F(OrderInputTest, ADestroyedPlanetTakesNoOrders) {
    planet().bDead = true;
    input.Mouse(400, 300, 1);
    // Every input is ignored for a destroyed planet: the click, G and PgUp all leave the state and
    // the power unchanged.
    Step({KEY_G, KEY_PGUP});
    EXPECT_EQ(planet().nState, -1);
    EXPECT_EQ(planet().fWavePower, 10000.0f);
}

}  // namespace
