// The aids for the player, frame by frame through the game's own frame
// function on a memory page: what they draw, the lines they put in the
// chat, the keys that drive them, and that they leave the world alone.
#include <allegro.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "app/app_state.h"
#include "game/aids_state.h"
#include "game/chat.h"
#include "game/damage_marks.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/minimap.h"
#include "game/player_aids.h"
#include "input_script.h"
#include "shared/world.h"

namespace {

constexpr int kW = 800;
constexpr int kH = 600;

// A game of three planets on the flat fixture mission: the local planet at
// the middle of the world, one enemy 600 pixels east, one far south-east.
// Nobody plays by the computer, so nothing moves unless a test says so.
class AidsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(m_old, sizeof m_old), nullptr);
        ASSERT_EQ(chdir(STARMATTER_SOURCE_DIR "/tests/fixtures"), 0);
        SetPlayerAids(true);
        m_game.reset(new SGameState());
        SGameSetup setup;
        setup.sMissionFile = "missions/flat.mis";
        setup.nNumComputerPlayers = 2;
        setup.sPlayerName = "Tester";
        setup.nScreenW = kW;
        setup.nScreenH = kH;
        std::string why;
        ASSERT_TRUE(SetUpGame(m_game.get(), setup, &why)) << why;
        const int at[3][2] = {{1024, 1024}, {1624, 1024}, {1900, 1900}};
        for (int i = 0; i < 3; i++) {
            SPlanet& p = m_game->vPlanets[static_cast<size_t>(i)];
            p.nX = at[i][0];
            p.nY = at[i][1];
            p.bAI = false;
            p.nRace = 0;
        }
        m_game->bAIDone = true;
        m_game->nViewX = 1024 - kW / 2;
        m_game->nViewY = 1024 - kH / 2;
        LayOutGameButtons(kW, kH);
        ClearChat();
    }
    void TearDown() override {
        if (m_game) TearDownGame(m_game.get());
        SetPlayerAids(true);
        EXPECT_EQ(chdir(m_old), 0);
    }

    // One frame on a clear page with the given keys down and the mouse as set.
    EFrameResult Frame(std::initializer_list<int> keys = {}) {
        m_input.Frame(keys);
        clear_bitmap(m_screen.page);
        return GameFrame(*m_game);
    }
    void Mouse(int x, int y, int buttons) { m_input.Mouse(x, y, buttons); }
    SPlanet& Local() { return m_game->vPlanets[0]; }
    bool ChatHas(const std::string& line) const {
        for (const std::string& l : g_sChatBuffer)
            if (l == line) return true;
        return false;
    }

    char m_old[4096];
    ScopedPage m_screen{kW, kH};
    InputScript m_input;
    std::unique_ptr<SGameState> m_game;
};

TEST_F(AidsTest, DamageNumbersRiseFadeAndAddUp) {
    SAidsState aids;
    PlanetVector planets(2);
    TrackDamage(&aids, planets);  // the first look only learns the charges
    EXPECT_TRUE(aids.vDamage.empty());
    planets[1].nShieldCharge -= 120;
    TrackDamage(&aids, planets);
    ASSERT_EQ(aids.vDamage.size(), 1u);
    EXPECT_EQ(aids.vDamage[0].nPlanet, 1);
    EXPECT_EQ(aids.vDamage[0].nAmount, 120);
    for (int i = 0; i < 3; i++) TrackDamage(&aids, planets);
    planets[1].nShieldCharge -= 30;  // a few frames on: the same number grows
    planets[1].nShieldCharge += 0;
    TrackDamage(&aids, planets);
    ASSERT_EQ(aids.vDamage.size(), 1u);
    EXPECT_EQ(aids.vDamage[0].nAmount, 150);
    planets[0].nShieldCharge += 50;  // recharging shows nothing
    TrackDamage(&aids, planets);
    EXPECT_EQ(aids.vDamage.size(), 1u);

    planets[1].nX = 400;
    planets[1].nY = 300;
    const int age = aids.vDamage[0].nAge;
    DrawDamageNumbers(aids, planets, 0, 0);
    EXPECT_TRUE(ShowsText(m_screen.page, "-150", 400 - 16, 300 - 24 - age * 20 / DAMAGE_NUMBER_FRAMES, COL_PLANET - age));
    for (int i = 0; i < DAMAGE_NUMBER_FRAMES; i++) TrackDamage(&aids, planets);
    EXPECT_TRUE(aids.vDamage.empty()) << "gone after a second";
}

TEST_F(AidsTest, ShieldBarsShowChargeAgainstCap) {
    PlanetVector planets(3);
    planets[0].nX = 100, planets[0].nY = 100, planets[0].nShields = 2, planets[0].nShieldCharge = 500;
    planets[1].nX = 200, planets[1].nY = 100, planets[1].nShieldCharge = -40;
    planets[2].nX = 300, planets[2].nY = 100, planets[2].bDead = true;
    DrawShieldBars(planets, 0, 0);
    // 21 pixels: a quarter of the cap fills 5 of them.
    for (int x = 90; x <= 110; x++) {
        EXPECT_EQ(getpixel(m_screen.page, x, 113), x < 95 ? COL_GUIDE : 40) << x;
        EXPECT_EQ(getpixel(m_screen.page, x, 114), x < 95 ? COL_GUIDE : 40) << x;
    }
    EXPECT_EQ(getpixel(m_screen.page, 190, 113), 40) << "below zero: empty";
    EXPECT_EQ(getpixel(m_screen.page, 300, 113), 0) << "a destroyed planet has none";
}

// Orders of the local player that lapse or are refused say why in the chat;
// with the aids off they lapse silently, as the design has it.
TEST_F(AidsTest, ALapsedBuildSaysWhyInTheChat) {
    struct Case {
        bool aids;
        int state;
        const char* line;
    } cases[] = {
        {true, 3, "Not enough energy for a generator: 20000 needed"},
        {true, 4, "Not enough energy for a shield: 20000 needed"},
        {false, 4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        SetPlayerAids(c.aids);
        ClearChat();
        Local().nEnergy = 1000;
        Local().nState = c.state;
        Local().fOrderCost = 20000.0f;
        m_game->bActionPhase = 1;
        turn = 50;
        Frame();
        EXPECT_EQ(Local().nState, -1);
        EXPECT_EQ(Local().nGenerators + Local().nShields, 2) << "nothing built";
        if (c.line) {
            EXPECT_TRUE(ChatHas(c.line));
        } else {
            EXPECT_TRUE(g_sChatBuffer.empty());
        }
    }
}

TEST_F(AidsTest, AMoveCutShortAndAWaveWithoutWidthSayWhy) {
    Local().nEnergy = 500;  // a hundred pixels of open subspace at most
    Mouse(790, 300, 1);
    Frame();
    Frame();
    EXPECT_EQ(Local().nState, 0);
    EXPECT_TRUE(g_sChatBuffer.empty()) << "nothing while the button is held";
    Mouse(790, 300, 0);
    Frame();
    ASSERT_EQ(g_sChatBuffer.size(), 1u);
    EXPECT_EQ(g_sChatBuffer[0].rfind("Not enough energy to move that far: the move stops ", 0), 0u) << g_sChatBuffer[0];

    // Enough energy: the move reaches the pointer, and nothing is said.
    ClearChat();
    Local().nEnergy = 10000000;
    Mouse(500, 300, 1);
    Frame();
    Mouse(500, 300, 0);
    Frame();
    EXPECT_TRUE(g_sChatBuffer.empty());

    // A right click without a drag: a wave of no width, said as the phase begins.
    Mouse(600, 300, 2);
    Frame();
    Mouse(600, 300, 0);
    Frame();
    EXPECT_EQ(Local().fOrderAngle, Local().fOrderParam);
    for (SPlanet& p : m_game->vPlanets) p.bReady = true;
    Frame();
    EXPECT_EQ(m_game->bActionPhase, 1);
    EXPECT_TRUE(ChatHas("The wave has no width: drag sideways to open it"));

    // A button in the action phase does nothing, and says so.
    ClearChat();
    Mouse(kW - 90, 7, 1);  // "+G"
    Frame();
    Mouse(kW - 90, 7, 0);
    Frame();
    EXPECT_TRUE(ChatHas("The buttons work in the planning phase: wait for the action phase to end"));
}

TEST_F(AidsTest, AutoEndEndsTurnsUntilSomethingConcernsThePlayer) {
    Frame({KEY_A});
    EXPECT_TRUE(m_game->aids.bAutoEnd);
    Frame();
    EXPECT_TRUE(Local().bReady) << "the turn ends by itself";
    EXPECT_TRUE(ShowsText(m_screen.page, "Auto", kW / 2 - 96, kH - 19)) << "the panel says so";

    // An enemy comes within 400 pixels.
    m_game->vPlanets[1].nX = 1324;
    Frame();
    EXPECT_FALSE(m_game->aids.bAutoEnd);
    EXPECT_TRUE(ChatHas("Auto-end stopped: an enemy planet came within 400 pixels"));

    // Switched on with the enemy already near: only something new stops it.
    Frame();
    Frame({KEY_A});
    Local().bReady = false;
    Frame();
    EXPECT_TRUE(m_game->aids.bAutoEnd);
    EXPECT_TRUE(Local().bReady);
    Local().nShieldCharge -= 10;
    Frame();
    EXPECT_FALSE(m_game->aids.bAutoEnd);
    EXPECT_TRUE(ChatHas("Auto-end stopped: your planet was hit"));

    // Any key stops it, without a word.
    Frame();
    Frame({KEY_A});
    Frame();
    const size_t lines = g_sChatBuffer.size();
    Frame({KEY_RIGHT});
    EXPECT_FALSE(m_game->aids.bAutoEnd);
    EXPECT_EQ(g_sChatBuffer.size(), lines);

    // With the aids off, A is no key of the game.
    SetPlayerAids(false);
    Frame();
    Frame({KEY_A});
    EXPECT_FALSE(m_game->aids.bAutoEnd);
}

TEST_F(AidsTest, MinimapMovesTheViewAndHomeBringsItBack) {
    Mouse(5, 300, 0);
    Frame();
    const SBox map = MinimapBox(kW);
    EXPECT_EQ(getpixel(m_screen.page, map.x1, map.y1), COL_TEXT) << "the map's frame";
    // The local planet's mark at the middle of the map.
    EXPECT_EQ(getpixel(m_screen.page, map.x1 + 1 + 1024 / 16, map.y1 + 1 + 1024 / 16), 128);

    // A click on the map centres the view there, and gives no move order.
    Mouse(map.x1 + 1 + 100, map.y1 + 1 + 20, 1);
    Frame();
    Mouse(map.x1 + 1 + 100, map.y1 + 1 + 20, 0);
    Frame();
    EXPECT_EQ(m_game->nViewX, 100 * 16 - kW / 2);
    EXPECT_EQ(m_game->nViewY, 20 * 16 - kH / 2);
    EXPECT_EQ(Local().nState, -1);

    // Home: back to the planet. M: the map goes.
    Mouse(5, 300, 0);
    Frame({KEY_HOME});
    EXPECT_EQ(m_game->nViewX, 1024 - kW / 2);
    EXPECT_EQ(m_game->nViewY, 1024 - kH / 2);
    Frame();
    Frame({KEY_M});
    EXPECT_NE(getpixel(m_screen.page, map.x1, map.y1), COL_TEXT);
}

TEST_F(AidsTest, PlanetsOutsideTheViewGetAMarkerAtTheEdge) {
    Mouse(5, 300, 0);
    Frame();
    // Planet 1 lies 600 pixels east of the middle: its marker's tip on the
    // right edge's band, at the middle's height.
    int marked = 0;
    for (int x = kW - 40; x < kW; x++) marked += getpixel(m_screen.page, x, kH / 2) == COL_PLANET;
    EXPECT_GT(marked, 3);

    // A planet down and to the left, where the chat's lines are: its marker
    // stands short of them, and none of their text is covered.
    PutInChat("a line long enough to reach well to the right of the corner");
    m_game->vPlanets[2].nX = 1024 - 700;
    m_game->vPlanets[2].nY = 1024 + 400;
    Frame();
    int chat[4];
    GetChatArea(10, 0, chat);
    int inChat = 0, near = 0;
    for (int y = chat[1]; y <= chat[3]; y++)
        for (int x = chat[0]; x <= chat[2]; x++) inChat += getpixel(m_screen.page, x, y) == COL_PLANET;
    for (int y = chat[1] - 40; y < chat[1]; y++)
        for (int x = 0; x < 200; x++) near += getpixel(m_screen.page, x, y) == COL_PLANET;
    EXPECT_EQ(inChat, 0);
    EXPECT_GT(near, 3) << "the marker stands just above the chat";

    SetPlayerAids(false);
    Frame();
    marked = 0;
    for (int x = kW - 40; x < kW; x++) marked += getpixel(m_screen.page, x, kH / 2) == COL_PLANET;
    EXPECT_EQ(marked, 0);
}

// With the aids off the frame is the design's picture: drawing the same
// game frame with the aids on differs only where an aid draws.
TEST_F(AidsTest, WithTheAidsOffNothingOfThemIsDrawn) {
    Mouse(5, 300, 0);
    SetPlayerAids(false);
    Frame();
    const SBox map = MinimapBox(kW);
    for (int x = 1014; x <= 1034; x++)
        EXPECT_NE(getpixel(m_screen.page, x - m_game->nViewX, 1024 + 13 - m_game->nViewY), COL_GUIDE) << "no shield bar";
    EXPECT_NE(getpixel(m_screen.page, map.x1, map.y1), COL_TEXT) << "no minimap";
}

// The end panel stays readable with the score table held up.
TEST_F(AidsTest, TheEndPanelStaysReadableUnderTheScoreTable) {
    for (bool aids : {false, true}) {
        SetPlayerAids(aids);
        m_game->vPlanets[1].bDead = true;
        m_game->vPlanets[2].bDead = true;
        m_game->bGameOver = true;
        Mouse(5, 5, 0);
        Frame({KEY_F10});
        EXPECT_TRUE(ShowsText(m_screen.page, "You Have Won!", kW / 2 - 52, kH / 2 - 4));
        EXPECT_TRUE(ShowsText(m_screen.page, "Press Esc to Quit, or R to Restart...", kW / 2 - 148, kH / 2 + 20));
        // The table above it, the local planet's row in its own colour.
        bool found = false;
        for (int y = 0; y < kH / 2 - 15 && !found; y++) found = ShowsText(m_screen.page, "Tester", kW / 2 - 80, y, 128);
        EXPECT_TRUE(found);
    }
}

}  // namespace
