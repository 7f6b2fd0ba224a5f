/*
 * Drives the menu front end frame by frame: each test writes mission files into a temporary game
 * folder, runs InitMenu there to scan them, then feeds input snapshots to MenuFrame and checks the
 * page's pixels and text, the settings globals and what EndMenu puts into the mission profile.
 * InitMenu must run before BeginMenu, BeginMenu before any frame of a pass, and DeInitMenu before
 * a folder is scanned again. A click takes a press frame and a release frame, then a quiet frame
 * so that the page shows the result. The set-up screen's controls sit at fixed design places from
 * 600 pixels of height up and move up together only on shorter screens.
 */
#include "front/menu.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/settings.h"
#include "front/widgets.h"
#include "front_fixture.h"
#include "game/session.h"
#include "input/mouse.h"
#include "shared/world.h"

using namespace front_test;

namespace {

// One mission file to write: its file name, its name key, how many start points it lists and its
// two image files.
struct SMissionEntry {
    std::string file;
    std::string name;  // empty: no "name" key
    // Number of startN lines written; the scan turns it into the mission's maximum player count,
    // as the single-mission test checks.
    int starts;
    // The default names the 128-pixel grey image StartMenu always writes; "missing.bmp" or
    // "small.bmp" make a broken mission.
    std::string space = "grey.bmp";
    std::string subspace = "grey.bmp";
};

struct SSize {
    int w, h;
};

// A game folder in a temporary directory with the given missions, scanned
// by InitMenu; the page, the fake datafile and the settings around it.
class MenuTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        m_data = std::make_unique<FakeDataFile>();
        // The mouse is set up before any frame draws the cursor.
        InitMouse();
        // mkdtemp fills in the X's of this writable array, which is then kept as m_dir.
        char dir[] = "/tmp/starmatter-menu-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_dir = dir;
        // Known settings so that labels match: race 0 shows Communists, game type 0 Deathmatch,
        // level 1 Normal, score limit 5.
        g_nPlayerRace = 0;
        g_nGameType = 0;
        g_nMaxPoints = 5;
        g_nNumComputerPlayers = 0;
        g_nAILevel = 1;
        SetPlayerName("Player");
    }
    // Undoes SetUp in reverse order; the error_code keeps a failed removal from throwing.
    void TearDown() override {
        DeInitMenu();
        DeInitMouse();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
        m_data.reset();
        PageTest::TearDown();
    }

    void WriteGreyImage(const std::string& path, int size, int grey) {
        BITMAP* image = SolidBitmap(size, size, grey);
        PALETTE ramp;
        // Index i maps to grey i >> 2, fitting 0..255 into Allegro's 6-bit components: 128 becomes
        // 32 of 63.
        for (int i = 0; i < PAL_SIZE; i++) ramp[i].r = ramp[i].g = ramp[i].b = static_cast<unsigned char>(i >> 2);
        ASSERT_EQ(save_bitmap(path.c_str(), image, ramp), 0) << path;
        destroy_bitmap(image);
    }

    // Writes the missions (shape images grey 128: previews of level 50) and
    // runs InitMenu in that folder. `withFolder` false leaves missions/ out;
    // `subfolders` are made inside it.
    void StartMenu(const std::vector<SMissionEntry>& missions, bool withFolder = true,
                   const std::vector<std::string>& subfolders = {}) {
        // With withFolder false the mission list must be empty, since its files would be opened in
        // a folder that does not exist.
        std::string folder = m_dir + "/missions";
        if (withFolder) {
            std::filesystem::create_directory(folder);
            for (const std::string& sub : subfolders) std::filesystem::create_directory(folder + "/" + sub);
            WriteGreyImage(folder + "/grey.bmp", 128, 128);
            WriteGreyImage(folder + "/small.bmp", 64, 128);
        }
        for (const SMissionEntry& m : missions) {
            FILE* f = fopen((folder + "/" + m.file).c_str(), "w");
            ASSERT_NE(f, nullptr);
            if (!m.name.empty()) fprintf(f, "name = %s\n", m.name.c_str());
            fprintf(f, "space_file = %s\nsubspace_file = %s\n", m.space.c_str(), m.subspace.c_str());
            // Start points at x 100, 110, 120 and so on, y 200; the tests use only how many there
            // are.
            for (int i = 0; i < m.starts; i++) fprintf(f, "start%d = %d %d\n", i, 100 + 10 * i, 200);
            fclose(f);
        }
        // The scan works relative to the working directory, and entries keep the relative path
        // such as "missions/only.mis", so the test switches into m_dir for InitMenu and back.
        char old[4096];
        ASSERT_NE(getcwd(old, sizeof old), nullptr);
        ASSERT_EQ(chdir(m_dir.c_str()), 0);
        InitMenu();
        ASSERT_EQ(chdir(old), 0);
        // Starts a pass on m_state, the title screen first.
        BeginMenu(&m_state);
    }

    // The menu anew on a page of the given size.
    void StartMenuAt(const SSize& size, const std::vector<SMissionEntry>& missions) {
        // The page is replaced before the rescan, so the menu lays itself out for the new size.
        UsePage(size.w, size.h);
        // Tearing down and emptying the folder first means the scan sees only the new missions.
        DeInitMenu();
        std::filesystem::remove_all(m_dir + "/missions");
        StartMenu(missions);
    }

    // Linear search by shown name; a missing name fails the test and returns -1.
    int IndexOf(const std::string& name) const {
        const std::vector<SGalaxyEntry>& entries = GetGalEntries();
        for (size_t i = 0; i < entries.size(); i++)
            if (entries[i].sName == name) return static_cast<int>(i);
        ADD_FAILURE() << "no mission " << name;
        return -1;
    }

    int W() const { return m_page->w; }
    int H() const { return m_page->h; }

    // One menu frame on a clear page, as DoMenu runs it after the snapshot.
    void Frame(const SInput& in = {}) {
        Feed(in);
        // Clearing first means every check sees only what this frame drew.
        clear_bitmap(m_page);
        MenuFrame(&m_state);
    }
    // Press and release the left button at (x, y), then a quiet frame with
    // the mouse parked where nothing is, so that the page shows the result.
    void ClickAt(int x, int y) {
        // Press and release both land on (x, y); the quiet frame parks the mouse at (5, 5), where
        // tests look for the cursor, and is skipped once the menu is done.
        Frame({{}, 1, x, y});
        Frame({{}, 0, x, y});
        if (!m_state.bDone) Frame({{}, 0, 5, 5});
    }
    void Key(int key) {
        // A key held for one frame, then released, so the next Key is a new press.
        Frame({{key}, 0, 5, 5});
        if (!m_state.bDone) Frame({{}, 0, 5, 5});
    }

    // Where the title's buttons are laid out (the design's places from 600
    // pixels of height up).
    void ClickTitleButton(int index) {
        // Title buttons are read from the menu's own table, so these clicks follow the layout at
        // any size.
        const SButton& b = GetMenuButtons(0)[index];
        ClickAt(b.nX + b.nW / 2, b.nY + b.nH / 2);
    }
    void ClickNewGame() { ClickTitleButton(1); }
    void ClickQuit() { ClickTitleButton(3); }  // after "Replays"
    // Centre of the "Start" text drawn at W/2 - 20, H - 24.
    void ClickStart() { ClickAt(W() / 2, H() - 20); }
    void ClickBack() { ClickAt(W() / 2 + 200, H() - 20); }
    // Centre of the "<" text drawn at (121, 110); ">" at W - 104 gives W - 100 below.
    void ClickPrev() { ClickAt(125, 114); }
    void ClickNext() { ClickAt(W() - 100, 114); }
    void ClickName() { ClickAt(W() / 2 - 200, H() - 20); }
    // Centres of "+" at (243, 423) and "-" at (258, 423); the score pair is the same 60 lower.
    void ClickMoreBots() { ClickAt(247, 427); }
    void ClickFewerBots() { ClickAt(262, 427); }
    // Points on the labels that start at x 50, one per row.
    void ClickRace() { ClickAt(100, 447); }
    void ClickGameType() { ClickAt(100, 467); }
    void ClickAILevel() { ClickAt(100, 507); }
    void ClickMoreScore() { ClickAt(247, 487); }
    void ClickLessScore() { ClickAt(262, 487); }

    void SelectMission(const std::string& name) {
        // Steps with real clicks on the arrows; as the selection never wraps, each loop ends at
        // the target.
        int target = IndexOf(name);
        while (GetMenuSelection() > target) ClickPrev();
        while (GetMenuSelection() < target) ClickNext();
    }

    std::unique_ptr<FakeDataFile> m_data;
    std::string m_dir;
    // Passed to every BeginMenu, MenuFrame and EndMenu call; bDone and nResult report how a pass
    // ended.
    SMenuState m_state;
};

// Four start points against two, for the computer-player limits.
const std::vector<SMissionEntry> kTwoMissions = {{"four.mis", "Four", 4}, {"two.mis", "Two", 2}};

TEST_F(MenuTest, ScreensAreLaidOutForTheScreenSize) {
    for (const SSize& s : {SSize{800, 600}, SSize{1024, 768}, SSize{1281, 1025}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        StartMenuAt(s, {{"four.mis", "Four", 4}});
        int w = s.w, h = s.h;

        // A quiet frame with the mouse at (5, 5), where the cursor must show.
        Frame({{}, 0, 5, 5});
        // The title picture (200 by 100, colour 77) centred at y 180.
        EXPECT_EQ(Pixel((w - 200) / 2, 180), FAKE_TITLE_COLOUR);
        EXPECT_EQ(Pixel((w - 200) / 2 + 199, 279), FAKE_TITLE_COLOUR);
        EXPECT_EQ(Pixel((w - 200) / 2 - 1, 180), 0);
        // The built-in font is 8 pixels a character, so "New Game" is 64 wide and starts at w/2 -
        // 32.
        EXPECT_TRUE(HasText("New Game", w / 2 - 32, 446, 100));
        EXPECT_TRUE(HasText("Quit", w / 2 - 16, 486, 100));
        EXPECT_TRUE(HasText(MENU_CREDIT_LEFT, 15, h - 15, 100));
        EXPECT_TRUE(HasText(MENU_CREDIT_RIGHT, w - 15 - text_length(font, MENU_CREDIT_RIGHT), h - 15, 100));
        EXPECT_EQ(Pixel(5, 5), FAKE_CURSOR_COLOUR) << "the cursor is drawn";

        ClickNewGame();
        ASSERT_EQ(GetMenuScreen(), 1);
        EXPECT_TRUE(HasText("Start", w / 2 - 20, h - 24, 100));
        EXPECT_TRUE(HasText("Back", w / 2 + 200 - 16, h - 24, 100));
        // "Name:Player" is 88 wide, centred on w/2 - 200 where ClickName clicks.
        EXPECT_TRUE(HasText("Name:Player", w / 2 - 200 - 44, h - 24, 100));
        EXPECT_TRUE(HasText("<", 121, 110, 100));
        EXPECT_TRUE(HasText(">", w - 104, 110, 100));
        EXPECT_TRUE(HasText("+", 243, 423, 100));
        EXPECT_TRUE(HasText("-", 258, 423, 100));
        EXPECT_TRUE(HasText("Race: Communists", 50, 443, 100));
        EXPECT_TRUE(HasText("Game Type: Deathmatch", 50, 463, 100));
        EXPECT_TRUE(HasText("Computer Level: Normal", 50, 503, 100));
        EXPECT_TRUE(HasText("+", 243, 483, 100));
        EXPECT_TRUE(HasText("-", 258, 483, 100));
        EXPECT_TRUE(HasText("Max Players: 4", 50, 400, 100));
        EXPECT_TRUE(HasText("Computer Players: 0", 50, 421, 100));
        EXPECT_TRUE(HasText("Max Score: 5", 50, 481, 100));
        // The selected preview (level 50) in its frame, the name below.
        int cx = w / 2;
        // The preview shows level 50; its frame, colour 100, runs 64 either side of the centre
        // from y 50 to 178.
        EXPECT_EQ(Pixel(cx, 100), 50);
        for (int x : {cx - 64, cx, cx + 64}) {
            EXPECT_EQ(Pixel(x, 50), 100);
            EXPECT_EQ(Pixel(x, 178), 100);
        }
        EXPECT_EQ(Pixel(cx - 64, 114), 100);
        EXPECT_EQ(Pixel(cx + 64, 114), 100);
        // "Four" is 32 wide, centred under the preview in colour 112.
        EXPECT_TRUE(HasText("Four", cx - 16, 193, 112));
        // Colour 120 is the warning colour the broken-mission test reads.
        EXPECT_EQ(CountColour(0, 205, w - 1, 240, 120), 0) << "no warning about the mission";
    }
}

struct SBox {
    // Half-open box, so boxes that only touch do not overlap.
    int x1, y1, x2, y2;  // x2, y2 one past the last pixel
};

bool Overlap(const SBox& a, const SBox& b) { return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2; }

std::string Show(const SBox& b) {
    return "(" + std::to_string(b.x1) + "," + std::to_string(b.y1) + ")-(" + std::to_string(b.x2) + "," +
           std::to_string(b.y2) + ")";
}

// Eight pixels high, the built-in font's height.
SBox TextBox(int x, int y, const std::string& text) { return {x, y, x + text_length(font, text.c_str()), y + 8}; }

// Below 800 by 600 the rows of both screens move up together so that every
// control is on the screen, none on another, and no text on another; the
// lowest accepted screen included. At 800 by 600 and above nothing moves.
TEST_F(MenuTest, EveryControlIsOnScreenAndApartAtEverySize) {
    // Heights and widths below and at the design size, each alone and both together.
    for (const SSize& s : {SSize{640, 480}, SSize{800, 480}, SSize{640, 600}, SSize{800, 600}, SSize{1024, 768}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        StartMenuAt(s, {{"four.mis", "Four", 4}});
        // An earlier size's pass raised the score limit to 10, which would widen its label.
        g_nMaxPoints = 5;
        for (int screen : {0, 1}) {
            SCOPED_TRACE(screen == 0 ? "title" : "set-up");
            std::vector<SBox> boxes;
            // The table ends at the first entry whose nActive is 0.
            for (const SButton* b = GetMenuButtons(screen); b->nActive; b++) {
                if (!b->pCallback && !b->pNormal) continue;  // the set-up table's empty first entry
                boxes.push_back({b->nX, b->nY, b->nX + b->nW, b->nY + b->nH});
            }
            if (screen == 0) {
                boxes.push_back(TextBox(15, s.h - 15, MENU_CREDIT_LEFT));
                boxes.push_back(TextBox(s.w - 15 - text_length(font, MENU_CREDIT_RIGHT), s.h - 15, MENU_CREDIT_RIGHT));
            }
            for (const SBox& b : boxes) {
                EXPECT_TRUE(b.x1 >= 0 && b.y1 >= 0 && b.x2 <= s.w && b.y2 <= s.h) << Show(b) << " off the screen";
            }
            for (size_t i = 0; i < boxes.size(); i++)
                for (size_t j = i + 1; j < boxes.size(); j++)
                    EXPECT_FALSE(Overlap(boxes[i], boxes[j])) << Show(boxes[i]) << " and " << Show(boxes[j]);
        }

        // The set-up screen's lines stand beside their buttons, clear of the
        // strip above and the bottom row.
        ClickNewGame();
        ASSERT_EQ(GetMenuScreen(), 1);
        const SButton* setup = GetMenuButtons(1);
        const int start = 1, moreBots = 6, moreScore = 10;
        // The + bots button is designed at y 420, so its place gives the shift.
        const int dy = setup[moreBots].nY - 420;
        // The stack (down to the Computer Level row's bottom at 515) ends 40
        // above the screen's bottom, or stays where it is.
        EXPECT_EQ(dy, std::min(0, s.h - 40 - 515)) << "rows move only when they must";
        EXPECT_TRUE(HasText("Max Players: 4", 50, 400 + dy, 100));
        EXPECT_TRUE(HasText("Computer Players: 0", 50, 421 + dy, 100));
        EXPECT_TRUE(HasText("Race: Communists", 50, 443 + dy, 100));
        EXPECT_TRUE(HasText("Max Score: 5", 50, 481 + dy, 100));
        EXPECT_TRUE(HasText("Computer Level: Normal", 50, 503 + dy, 100));
        // Mission names are at y 193, 8 high, plus a 10-pixel gap: at 480 high the rows begin at
        // 325.
        EXPECT_GE(400 + dy, 193 + 8 + 10) << "below the mission names";
        EXPECT_LE(503 + dy + 8, setup[start].nY - 10) << "above the bottom row";
        // A point 7 pixels into the + score button.
        ClickAt(setup[moreScore].nX + 7, setup[moreScore].nY + 7);
        EXPECT_TRUE(HasText("Max Score: 10", 50, 481 + dy, 100));
        ClickBack();
        ASSERT_EQ(GetMenuScreen(), 0);
        ClickQuit();
        EXPECT_TRUE(m_state.bDone);
        EXPECT_EQ(m_state.nResult, -1);
    }
}

TEST_F(MenuTest, TitleAndSetUpScreensAndQuit) {
    StartMenu(kTwoMissions);
    Frame();
    EXPECT_EQ(GetMenuScreen(), 0);
    ClickNewGame();
    EXPECT_EQ(GetMenuScreen(), 1);
    EXPECT_FALSE(m_state.bDone);
    ClickBack();
    EXPECT_EQ(GetMenuScreen(), 0);
    ClickNext();  // where ">" would be: nothing on the title screen
    EXPECT_EQ(GetMenuSelection(), 0);

    // Only the quit click is counted.
    ClearSounds();
    ClickQuit();
    EXPECT_TRUE(m_state.bDone);
    EXPECT_EQ(m_state.nResult, -1);
    EXPECT_EQ(GetQueuedSoundCount(), 1) << "the click";

    // The profile is filled on quitting too.
    g_nNumComputerPlayers = 1;
    SMissionProfile profile;
    EndMenu(&m_state, &profile);
    // With nothing chosen, the profile names the first mission.
    EXPECT_EQ(profile.sMissionFile, GetGalEntries()[0].sFile);
    EXPECT_EQ(profile.nNumComputerPlayers, 1);

    // The next pass starts again on the title screen.
    BeginMenu(&m_state);
    EXPECT_EQ(GetMenuScreen(), 0);
    EXPECT_FALSE(m_state.bDone);
}

TEST_F(MenuTest, MissionsAreChosenWithArrowsAndButtonsWithoutWrapping) {
    StartMenu({{"a.mis", "A", 2}, {"b.mis", "B", 2}, {"c.mis", "C", 2}});
    ASSERT_EQ(GetGalEntries().size(), 3u);
    ClickNewGame();
    ClearSounds();
    auto right = [this] { Key(KEY_RIGHT); };
    auto left = [this] { Key(KEY_LEFT); };
    right();
    EXPECT_EQ(GetMenuSelection(), 1);
    right();
    right();
    EXPECT_EQ(GetMenuSelection(), 2);
    ClickNext();
    EXPECT_EQ(GetMenuSelection(), 2);
    ClickPrev();
    EXPECT_EQ(GetMenuSelection(), 1);
    left();
    left();
    ClickPrev();
    EXPECT_EQ(GetMenuSelection(), 0);
    // Eight presses in all, three of them at an end of the list.
    EXPECT_EQ(GetQueuedSoundCount(), 8) << "every press clicks, moving or not";
    // The strip follows the selection.
    ClickNext();
    const std::string& selected = GetGalEntries()[1].sName;
    // One-letter names are 8 wide, so W/2 - 4 centres the second mission's name.
    EXPECT_TRUE(HasText(selected.c_str(), W() / 2 - 4, 193, 112));
}

TEST_F(MenuTest, OneMissionKeepsTheSelectionAtZero) {
    // An empty name writes no name key, which the menu shows as "Unnamed".
    StartMenu({{"only.mis", "", 3}});
    ClickNewGame();
    ClearSounds();
    ClickNext();
    ClickPrev();
    Key(KEY_RIGHT);
    EXPECT_EQ(GetMenuSelection(), 0);
    // Three presses, three clicks, though the selection never moves.
    EXPECT_EQ(GetQueuedSoundCount(), 3);
    EXPECT_EQ(GetGalEntries()[0].sName, "Unnamed");
    EXPECT_EQ(GetGalEntries()[0].sFile, "missions/only.mis");
    EXPECT_EQ(GetGalEntries()[0].nMaxPlayers, 3);
}

TEST_F(MenuTest, ComputerPlayersStayBelowTheMissionsStartPoints) {
    StartMenu(kTwoMissions);
    ClickNewGame();
    SelectMission("Four");
    g_nNumComputerPlayers = 9;  // as settings.ini may hold it
    Frame();
    // Four start points leave three for computer players beside the player.
    EXPECT_EQ(ComputerPlayersToPlay(), 3) << "the number that will play is shown";
    EXPECT_TRUE(HasText("Computer Players: 3", 50, 421, 100));
    // Raising from a stored 9 stores the 3 that plays, not 10.
    ClickMoreBots();
    EXPECT_EQ(g_nNumComputerPlayers, 3);
    ClickFewerBots();
    EXPECT_EQ(g_nNumComputerPlayers, 2);
    ClickMoreBots();
    ClickMoreBots();
    EXPECT_EQ(g_nNumComputerPlayers, 3);
    EXPECT_TRUE(HasText("Computer Players: 3", 50, 421, 100));
    SelectMission("Two");
    // Two start points allow one computer player.
    EXPECT_EQ(ComputerPlayersToPlay(), 1);
    EXPECT_TRUE(HasText("Computer Players: 1", 50, 421, 100));
    // Three presses from 3 reach 0 and go no lower.
    for (int i = 0; i < 3; i++) ClickFewerBots();
    EXPECT_EQ(g_nNumComputerPlayers, 0);
    EXPECT_TRUE(HasText("Computer Players: 0", 50, 421, 100));
}

// Passing a small mission on the way to a large one keeps the choice: three
// computer players chosen, a two-point mission passed, a six-point one
// plays three.
TEST_F(MenuTest, TheChosenNumberSurvivesBrowsing) {
    StartMenu({{"a.mis", "A", 4}, {"b.mis", "B", 2}, {"c.mis", "C", 6}});
    ClickNewGame();
    SelectMission("A");
    g_nNumComputerPlayers = 0;
    for (int i = 0; i < 3; i++) ClickMoreBots();
    SelectMission("B");
    // The two-point mission shows 1 while the stored 3 is kept.
    EXPECT_TRUE(HasText("Computer Players: 1", 50, 421, 100));
    SelectMission("C");
    EXPECT_EQ(g_nNumComputerPlayers, 3);
    EXPECT_TRUE(HasText("Computer Players: 3", 50, 421, 100));
    Key(KEY_ENTER);
    SMissionProfile profile;
    EndMenu(&m_state, &profile);
    EXPECT_EQ(profile.nNumComputerPlayers, 3);

    // What starts is what was shown.
    BeginMenu(&m_state);
    ClickNewGame();
    SelectMission("B");
    Key(KEY_ENTER);
    EndMenu(&m_state, &profile);
    EXPECT_EQ(profile.nNumComputerPlayers, 1);
    // The profile gets what plays, the setting keeps what was chosen.
    EXPECT_EQ(g_nNumComputerPlayers, 3) << "and the choice is what settings.ini keeps";
}

TEST_F(MenuTest, ComputerPlayersNeverExceedTheGamesCap) {
    StartMenu({{"crowd.mis", "Crowd", MAX_COMPUTER_PLAYERS + 10}});
    g_nNumComputerPlayers = MAX_COMPUTER_PLAYERS + 5;
    // Values above the cap or below zero are clamped into 0..MAX_COMPUTER_PLAYERS.
    FixUpNumComputerPlayers();
    EXPECT_EQ(g_nNumComputerPlayers, MAX_COMPUTER_PLAYERS);
    g_nNumComputerPlayers = -4;
    FixUpNumComputerPlayers();
    EXPECT_EQ(g_nNumComputerPlayers, 0);
}

TEST_F(MenuTest, ScoreLimitMovesInStepsOfFiveAndNeverBelowFive) {
    StartMenu(kTwoMissions);
    ClickNewGame();
    struct Case {
        int start;
        int plus, minus;
        int expected;
    } cases[] = {
        {5, 0, 1, 5},   {10, 0, 2, 5},  {5, 2, 0, 15}, {7, 0, 1, 5}, {12, 0, 1, 7},
        {MAX_SCORE_LIMIT, 1, 0, MAX_SCORE_LIMIT},       {MAX_SCORE_LIMIT - 5, 2, 0, MAX_SCORE_LIMIT},
    };
    for (const Case& c : cases) {
        g_nMaxPoints = c.start;
        for (int i = 0; i < c.plus; i++) ClickMoreScore();
        for (int i = 0; i < c.minus; i++) ClickLessScore();
        EXPECT_EQ(g_nMaxPoints, c.expected) << c.start << " +" << c.plus << " -" << c.minus;
    }
    g_nMaxPoints = 5;
    ClickMoreScore();
    EXPECT_TRUE(HasText("Max Score: 10", 50, 481, 100));
}

TEST_F(MenuTest, RaceGameTypeAndComputerLevelCycleWithTheirLabels) {
    StartMenu(kTwoMissions);
    ClickNewGame();
    const char* races[] = {"Race: Anarchists", "Race: Capitalists", "Race: Communists", "Race: Anarchists"};
    for (int i = 0; i < 4; i++) {
        ClickRace();
        // From race 0 the clicks give 1, 2, 0, 1, matching the labels in order.
        EXPECT_EQ(g_nPlayerRace, (i + 1) % 3);
        EXPECT_TRUE(HasText(races[i], 50, 443, 100)) << races[i];
    }
    ClickGameType();
    EXPECT_EQ(g_nGameType, 1);
    EXPECT_TRUE(HasText("Game Type: Bounty", 50, 463, 100));
    ClickGameType();
    EXPECT_EQ(g_nGameType, 0);
    EXPECT_TRUE(HasText("Game Type: Deathmatch", 50, 463, 100));

    const char* levels[] = {"Computer Level: Hard", "Computer Level: Easy", "Computer Level: Normal"};
    for (int i = 0; i < 3; i++) {
        ClickAILevel();
        // From level 1 the clicks give 2, 0, 1: Hard, Easy, Normal.
        EXPECT_EQ(g_nAILevel, (i + 2) % 3);
        EXPECT_TRUE(HasText(levels[i], 50, 503, 100)) << levels[i];
    }

    // Values from settings outside the usual range still get a label.
    g_nPlayerRace = 7;
    g_nGameType = 3;
    g_nAILevel = 9;
    BeginMenu(&m_state);
    ClickNewGame();
    EXPECT_TRUE(HasText("Race: Capitalists", 50, 443, 100));
    EXPECT_TRUE(HasText("Game Type: Bounty", 50, 463, 100));
    EXPECT_TRUE(HasText("Computer Level: Hard", 50, 503, 100));
    ClickAILevel();
    EXPECT_EQ(g_nAILevel, 0) << "the next after the clamped value";
}

TEST_F(MenuTest, NameIsEditedInACentredBoxWhileTheCursorHides) {
    StartMenu(kTwoMissions);
    ClickNewGame();
    ClickName();
    ASSERT_TRUE(m_state.bEditing);
    // "Player" is 48 wide, centred on the page's middle in colour 112.
    EXPECT_TRUE(HasText("Player", W() / 2 - 24, H() / 2 - 4, 112));
    EXPECT_EQ(Pixel(5, 5), 0) << "no cursor while editing";

    // One backspace, released in the next frame, leaves "Playe".
    Frame({{KEY_BACKSPACE}, 0, 5, 5});
    Frame({{}, 0, 5, 5});
    Type("Zed");
    // Frames read the typed characters from the queue.
    for (int i = 0; i < 3; i++) Frame({{}, 0, 5, 5});
    EXPECT_STREQ(GetPlayerName(), "Player") << "nothing is kept before Enter";
    ClearSounds();
    Key(KEY_ENTER);
    EXPECT_FALSE(m_state.bEditing);
    EXPECT_FALSE(m_state.bDone) << "Enter in the box only closes it";
    EXPECT_EQ(GetQueuedSoundCount(), 1);
    EXPECT_STREQ(GetPlayerName(), "PlayeZed");
    // "Name:PlayeZed" is 104 wide, so it starts 52 left of its centre.
    EXPECT_TRUE(HasText("Name:PlayeZed", W() / 2 - 200 - 52, H() - 24, 100));
    EXPECT_EQ(Pixel(5, 5), FAKE_CURSOR_COLOUR);

    // Escape keeps the old name and its label.
    ClickName();
    Type("xyz");
    for (int i = 0; i < 3; i++) Frame({{}, 0, 5, 5});
    Key(KEY_ESC);
    EXPECT_FALSE(m_state.bEditing);
    EXPECT_STREQ(GetPlayerName(), "PlayeZed");
    EXPECT_TRUE(HasText("Name:PlayeZed", W() / 2 - 200 - 52, H() - 24, 100));

    // A name confirmed empty or blank keeps the old one.
    for (const char* typed : {"", "   "}) {
        ClickName();
        // Eight presses, each released, clear any name up to eight characters.
        for (int i = 0; i < 8; i++) Frame({{KEY_BACKSPACE}, 0, 5, 5}), Frame({{}, 0, 5, 5});
        Type(typed);
        for (int i = 0; i < 4; i++) Frame({{}, 0, 5, 5});
        Key(KEY_ENTER);
        EXPECT_FALSE(m_state.bEditing);
        EXPECT_STREQ(GetPlayerName(), "PlayeZed") << "after '" << typed << "'";
        EXPECT_TRUE(HasText("Name:PlayeZed", W() / 2 - 200 - 52, H() - 24, 100));
    }

    // Characters typed before the box opened are not taken into it.
    Type("junk");
    ClickName();
    Key(KEY_ENTER);
    EXPECT_STREQ(GetPlayerName(), "PlayeZed");
}

TEST_F(MenuTest, BackClosesTheNameBox) {
    StartMenu(kTwoMissions);
    ClickNewGame();
    ClickName();
    ASSERT_TRUE(m_state.bEditing);
    ClickBack();
    EXPECT_EQ(GetMenuScreen(), 0);
    EXPECT_FALSE(m_state.bEditing);
    EXPECT_EQ(Pixel(5, 5), FAKE_CURSOR_COLOUR);
}

TEST_F(MenuTest, EnterOrStartPlaysTheSelectedMission) {
    StartMenu(kTwoMissions);
    ClickNewGame();
    SelectMission("Two");
    // On the two-point mission one click reaches the limit of 1.
    ClickMoreBots();
    ClearSounds();
    Key(KEY_ENTER);
    ASSERT_TRUE(m_state.bDone);
    // -2 ends a pass to play, -1 to quit.
    EXPECT_EQ(m_state.nResult, -2);
    EXPECT_EQ(GetQueuedSoundCount(), 1);
    SMissionProfile profile;
    EndMenu(&m_state, &profile);
    EXPECT_EQ(profile.sMissionFile, "missions/two.mis");
    EXPECT_EQ(profile.nNumComputerPlayers, 1);

    BeginMenu(&m_state);
    ClickNewGame();
    // The selection lasts across BeginMenu calls.
    EXPECT_EQ(GetMenuSelection(), IndexOf("Two")) << "the selection persists between passes";
    ClickStart();
    EXPECT_TRUE(m_state.bDone);
    EXPECT_EQ(m_state.nResult, -2);

    // Enter on the title screen does nothing.
    BeginMenu(&m_state);
    Key(KEY_ENTER);
    EXPECT_FALSE(m_state.bDone);
}

TEST_F(MenuTest, WithoutMissionsTheSetUpScreenSaysSoAndNothingStarts) {
    for (bool withFolder : {true, false}) {
        SCOPED_TRACE(withFolder ? "empty missions folder" : "no missions folder");
        DeInitMenu();
        std::filesystem::remove_all(m_dir + "/missions");
        StartMenu({}, withFolder);
        EXPECT_TRUE(GetGalEntries().empty());
        ClickNewGame();
        // The notice is centred in the warning colour where the preview would be.
        EXPECT_TRUE(HasText(MENU_NO_MISSIONS, (W() - text_length(font, MENU_NO_MISSIONS)) / 2, 110, 120));
        // The Max Players label's row at y 400 stays empty.
        EXPECT_EQ(CountColour(0, 400, 300, 408, 100), 0) << "no Max Players line";
        ClickStart();
        Key(KEY_ENTER);
        ClickNext();
        ClickPrev();
        EXPECT_FALSE(m_state.bDone);
        ClickBack();
        ClickQuit();
        EXPECT_TRUE(m_state.bDone);
        SMissionProfile profile;
        EndMenu(&m_state, &profile);
        EXPECT_EQ(m_state.nResult, -1);
        // No mission, so the profile names no file.
        EXPECT_TRUE(profile.sMissionFile.empty());
    }
}

TEST_F(MenuTest, BrokenMissionsAreListedWithTheirReasonAndRefused) {
    StartMenu({{"good.mis", "Good", 2},
               {"nostart.mis", "NoStart", 0},
               {"nospace.mis", "NoSpace", 2, "missing.bmp"},
               {"small.mis", "Small", 2, "grey.bmp", "small.bmp"}},
              true, {"folder.mis"});
    ASSERT_EQ(GetGalEntries().size(), 4u) << "a folder named like a mission is no mission";
    ClickNewGame();
    for (const char* name : {"NoStart", "NoSpace", "Small"}) {
        SCOPED_TRACE(name);
        SelectMission(name);
        const SGalaxyEntry& entry = GetGalEntries()[static_cast<size_t>(IndexOf(name))];
        EXPECT_FALSE(entry.sProblem.empty());
        // Two centred warning lines at y 215 and 227: the general notice, then this mission's
        // reason.
        EXPECT_TRUE(HasText(MENU_CANNOT_PLAY, (W() - text_length(font, MENU_CANNOT_PLAY)) / 2, 215, 120));
        EXPECT_TRUE(HasText(entry.sProblem.c_str(), (W() - text_length(font, entry.sProblem.c_str())) / 2, 227,
                            120));
        ClickStart();
        Key(KEY_ENTER);
        EXPECT_FALSE(m_state.bDone);
    }
    // A mission whose space image is missing has no preview.
    SelectMission("NoSpace");
    EXPECT_EQ(GetGalEntries()[static_cast<size_t>(IndexOf("NoSpace"))].pThumbnail, nullptr);
    // "No preview" is 80 wide, centred where the picture would be.
    EXPECT_TRUE(HasText("No preview", W() / 2 - 40, 110, 100));
    // No start points: no computer player can be added.
    SelectMission("NoStart");
    // With no start points the limit is zero, so the click adds nobody.
    ClickMoreBots();
    EXPECT_EQ(g_nNumComputerPlayers, 0);

    SelectMission("Good");
    EXPECT_EQ(CountColour(0, 215, W() - 1, 235, 120), 0);
    ClickStart();
    EXPECT_TRUE(m_state.bDone);
}

TEST_F(MenuTest, TheStripShowsAnOddNumberOfPreviewsForTheWidth) {
    std::vector<SMissionEntry> nine;
    for (int i = 0; i < 9; i++) nine.push_back({"m" + std::to_string(i) + ".mis", "M" + std::to_string(i), 2});
    StartMenu(nine);
    // n = W / 128 - 2, one less when even: 640 and 800 show 3 previews, 900
    // and 1024 five, 1280 seven.
    struct Case {
        int w;
        int half;
    } cases[] = {{640, 1}, {800, 1}, {900, 2}, {1024, 2}, {1280, 3}};
    for (const Case& c : cases) {
        for (int selection : {0, 4, 8}) {
            SCOPED_TRACE(std::to_string(c.w) + " selection " + std::to_string(selection));
            UsePage(c.w, 300);
            DrawGalalaxySelector(selection);
            // One slot beyond each side is checked too, and must stay blank.
            for (int i = -c.half - 1; i <= c.half + 1; i++) {
                int cx = i * 128 + c.w / 2;
                if (cx < 0 || cx >= c.w) continue;
                int index = selection + i;
                // Slots before the first mission or past the ninth stay blank as well.
                bool shown = i >= -c.half && i <= c.half && index >= 0 && index < 9;
                EXPECT_EQ(Pixel(cx, 100), shown ? 50 : 0) << "slot " << i;
                if (shown) {
                    // The scan's order is the directory's, not the names'.
                    const std::string& name = GetGalEntries()[static_cast<size_t>(index)].sName;
                    // Names such as "M0" are 16 wide, so cx - 8 centres them.
                    EXPECT_TRUE(HasText(name.c_str(), cx - 8, 193, 112)) << name;
                }
            }
            EXPECT_EQ(Pixel(c.w / 2 - 64, 50), 100);
            EXPECT_EQ(Pixel(c.w / 2 + 64, 178), 100) << "the frame's right edge shows";
            EXPECT_EQ(Pixel(c.w / 2 + 64 + 128, 178), 0) << "only the selected preview is framed";
        }
    }
}

}  // namespace
