#include "front/menu.h"

#include <allegro.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/computer_player.h"
#include "app/app_state.h"
#include "app/settings.h"
#include "front/net_lobby.h"
#include "front/replay_list.h"
#include "front/sound.h"
#include "front/text_wrap.h"
#include "front/widgets.h"
#include "galaxy/galaxy.h"
#include "galaxy/palette.h"
#include "game/session.h"
#include "gfx/page.h"
#include "input/input_functions.h"
#include "input/mouse.h"
#include "replay/replay_folder.h"
#include "shared/assets.h"
#include "shared/config_file.h"
#include "shared/world.h"

const char* const RACE_NAMES[3] = {"Communists", "Anarchists", "Capitalists"};
const char* const MENU_CREDIT_LEFT = "Starmatter 1.0";
const char* const MENU_CREDIT_RIGHT = "F5/F6 change the colours - made with Allegro";
const char* const MENU_CANNOT_PLAY = "This mission cannot be played:";
const char* const MENU_NO_MISSIONS = "No missions found: put mission files (*.mis) into the missions folder.";

// Flags the callbacks return to the screen that owns their table.
enum {
    FLAG_TITLE_QUIT = 4,
    FLAG_TITLE_NEW_GAME = 8,
    FLAG_TITLE_REPLAYS = 16,
    FLAG_SETUP_NAME = 4,
    FLAG_SETUP_RACE = 8,
    FLAG_SETUP_GAME_TYPE = 16,
    FLAG_SETUP_BACK = 32,
    FLAG_SETUP_START = 64,
    FLAG_SETUP_HOST = 128,
    FLAG_SETUP_JOIN = 256,
    FLAG_SETUP_AI_LEVEL = 512
};

enum { MENU_TEXT_COLOUR = 100, MENU_NAME_COLOUR = 112, MENU_WARNING_COLOUR = 120 };

static std::vector<SGalaxyEntry> g_pGalEntries;
static int g_nSelection = 0;
static int g_nCurScreen = 0;

// ---------------------------------------------------------------- button tables

static int b_newgame();
static int b_replays();
static int b_quit();
static int b_start();
static int b_back();
static int b_prev();
static int b_next();
static int b_name();
static int b_inc_num();
static int b_dec_num();
static int b_change_race();
static int b_change_gametype();
static int b_inc_score();
static int b_dec_score();
static int b_host();
static int b_join();
static int b_change_ai_level();

// What a table coordinate is counted from: the screen's left or top edge,
// its middle, or its right or bottom edge. IN_STACK (y only) counts from the
// top too, but the rows so marked form a stack that moves up as one where
// the screen is too low for it: they keep the design's places down to 600
// pixels, and below that end just above the screen's bottom row. A new row
// joins the stack by its anchor alone.
enum { FROM_EDGE = 0, FROM_MIDDLE = 1, FROM_END = 2, IN_STACK = 3 };
struct SAnchor {
    int nX;
    int nY;
};

// Where each screen's stack must end: this far above the bottom edge (the
// title's credit line, the set-up screen's bottom row of buttons, with room
// between).
constexpr int TITLE_STACK_FLOOR = 25;
constexpr int SETUP_STACK_FLOOR = 40;

enum { TITLE_PICTURE = 0 };
static const SButton SCREEN0_LAYOUT[] = {
    {1, 0, 180, 0, 100, nullptr, nullptr, nullptr, nullptr, nullptr, 1},
    {1, -50, 440, 100, 20, nullptr, nullptr, nullptr, b_newgame, "New Game", 1},
    {1, -50, 460, 100, 20, nullptr, nullptr, nullptr, b_replays, "Replays", 1},
    {1, -50, 480, 100, 20, nullptr, nullptr, nullptr, b_quit, "Quit", 1},
    {0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0},
};
static const SAnchor SCREEN0_ANCHORS[] = {{FROM_EDGE, FROM_EDGE},  {FROM_MIDDLE, IN_STACK},
                                          {FROM_MIDDLE, IN_STACK}, {FROM_MIDDLE, IN_STACK},
                                          {FROM_EDGE, FROM_EDGE}};

enum {
    SETUP_START = 1,
    SETUP_NAME = 5,
    SETUP_RACE = 8,
    SETUP_GAME_TYPE = 9,
    SETUP_HOST = 12,
    SETUP_JOIN = 13,
    SETUP_AI_LEVEL = 14
};
static const SButton SCREEN1_LAYOUT[] = {
    {1, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0},
    {1, -50, -30, 100, 20, nullptr, nullptr, nullptr, b_start, "Start", 1},
    {1, 150, -30, 100, 20, nullptr, nullptr, nullptr, b_back, "Back", 1},
    {1, 100, 89, 50, 50, nullptr, nullptr, nullptr, b_prev, "<", 1},
    {1, -125, 89, 50, 50, nullptr, nullptr, nullptr, b_next, ">", 1},
    {1, -250, -30, 100, 20, nullptr, nullptr, nullptr, b_name, nullptr, 1},
    {1, 240, 420, 15, 15, nullptr, nullptr, nullptr, b_inc_num, "+", 1},
    {1, 255, 420, 15, 15, nullptr, nullptr, nullptr, b_dec_num, "-", 1},
    {1, 50, 440, 200, 15, nullptr, nullptr, nullptr, b_change_race, nullptr, 0},
    {1, 50, 460, 300, 15, nullptr, nullptr, nullptr, b_change_gametype, nullptr, 0},
    {1, 240, 480, 15, 15, nullptr, nullptr, nullptr, b_inc_score, "+", 1},
    {1, 255, 480, 15, 15, nullptr, nullptr, nullptr, b_dec_score, "-", 1},
    {1, -145, -30, 90, 20, nullptr, nullptr, nullptr, b_host, nullptr, 1},
    {1, 55, -30, 90, 20, nullptr, nullptr, nullptr, b_join, nullptr, 1},
    {1, 50, 500, 200, 15, nullptr, nullptr, nullptr, b_change_ai_level, nullptr, 0},
    {0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0},
};
static const SAnchor SCREEN1_ANCHORS[] = {
    {FROM_EDGE, FROM_EDGE},  {FROM_MIDDLE, FROM_END}, {FROM_MIDDLE, FROM_END}, {FROM_EDGE, FROM_EDGE},
    {FROM_END, FROM_EDGE},   {FROM_MIDDLE, FROM_END}, {FROM_EDGE, IN_STACK},   {FROM_EDGE, IN_STACK},
    {FROM_EDGE, IN_STACK},   {FROM_EDGE, IN_STACK},   {FROM_EDGE, IN_STACK},   {FROM_EDGE, IN_STACK},
    {FROM_MIDDLE, FROM_END}, {FROM_MIDDLE, FROM_END}, {FROM_EDGE, IN_STACK},   {FROM_EDGE, FROM_EDGE}};

// The set-up screen's lines of text that stand beside its stacked rows, at
// their design places (the stack carries them along).
constexpr int SETUP_MAX_PLAYERS_Y = 400;
constexpr int SETUP_COMPUTER_PLAYERS_Y = 421;
constexpr int SETUP_MAX_SCORE_Y = 481;

constexpr int SCREEN0_SIZE = sizeof(SCREEN0_LAYOUT) / sizeof(SCREEN0_LAYOUT[0]);
constexpr int SCREEN1_SIZE = sizeof(SCREEN1_LAYOUT) / sizeof(SCREEN1_LAYOUT[0]);
static_assert(SCREEN0_SIZE == sizeof(SCREEN0_ANCHORS) / sizeof(SCREEN0_ANCHORS[0]), "one anchor per button");
static_assert(SCREEN1_SIZE == sizeof(SCREEN1_ANCHORS) / sizeof(SCREEN1_ANCHORS[0]), "one anchor per button");

static SButton screen0[SCREEN0_SIZE];
static SButton screen1[SCREEN1_SIZE];
// How far the set-up screen's stack moved up (0 or less).
static int g_nSetupShift = 0;

// How far a stack whose rows end at `bottom` must move up to end `floor`
// pixels above the screen's bottom edge.
static int StackShift(int bottom, int h, int floor) {
    int shift = (h - floor) - bottom;
    return shift < 0 ? shift : 0;
}

static int AnchorOffset(int anchor, int size, int shift) {
    if (anchor == FROM_MIDDLE) return size / 2;
    if (anchor == FROM_END) return size;
    if (anchor == IN_STACK) return shift;
    return 0;
}

// Recomputed from the layout each time, so laying out twice (or for another
// screen size) never shifts a button twice. Returns the stack's shift.
static int LayOut(SButton* table, const SButton* layout, const SAnchor* anchors, int count, int w, int h,
                  int floor, int stackBottom) {
    for (int i = 0; i < count; i++)
        if (anchors[i].nY == IN_STACK && layout[i].nY + layout[i].nH > stackBottom)
            stackBottom = layout[i].nY + layout[i].nH;
    const int shift = StackShift(stackBottom, h, floor);
    for (int i = 0; i < count; i++) {
        table[i] = layout[i];
        table[i].nX += AnchorOffset(anchors[i].nX, w, 0);
        table[i].nY += AnchorOffset(anchors[i].nY, h, shift);
    }
    return shift;
}

static void LayOutButtons() {
    int w = GetScreenW();
    int h = GetScreenH();
    LayOut(screen0, SCREEN0_LAYOUT, SCREEN0_ANCHORS, SCREEN0_SIZE, w, h, TITLE_STACK_FLOOR, 0);
    // The score line's text reaches below its buttons.
    g_nSetupShift = LayOut(screen1, SCREEN1_LAYOUT, SCREEN1_ANCHORS, SCREEN1_SIZE, w, h, SETUP_STACK_FLOOR,
                           SETUP_MAX_SCORE_Y + text_height(font));

    SButton& title = screen0[TITLE_PICTURE];
    title.pNormal = GetAssetBitmap(BMP_TITLE);
    title.nW = title.pNormal ? title.pNormal->w : 0;
    title.nX = (w - title.nW) / 2;
}

static SButton* CurrentTable() { return g_nCurScreen == 0 ? screen0 : screen1; }

// ---------------------------------------------------------------- settings rules

static const SGalaxyEntry* SelectedEntry() {
    if (g_nSelection < 0 || g_nSelection >= static_cast<int>(g_pGalEntries.size())) return nullptr;
    return &g_pGalEntries[static_cast<size_t>(g_nSelection)];
}

int ComputerPlayersToPlay() {
    const SGalaxyEntry* entry = SelectedEntry();
    if (!entry) return g_nNumComputerPlayers;
    const int limit = entry->nMaxPlayers > 0 ? entry->nMaxPlayers - 1 : 0;
    const int toPlay = g_nNumComputerPlayers < limit ? g_nNumComputerPlayers : limit;
    // In a network game the other humans take start points too.
    return ComputerPlayersBesideHumans(toPlay, entry->nMaxPlayers);
}

void FixUpNumComputerPlayers() {
    if (g_nNumComputerPlayers < 0) g_nNumComputerPlayers = 0;
    // One start point stays for the human player. A mission without start
    // points is never played, so its limit is 0, not -1.
    const SGalaxyEntry* entry = SelectedEntry();
    if (entry && g_nNumComputerPlayers > entry->nMaxPlayers - 1)
        g_nNumComputerPlayers = entry->nMaxPlayers > 0 ? entry->nMaxPlayers - 1 : 0;
    if (g_nNumComputerPlayers > MAX_COMPUTER_PLAYERS) g_nNumComputerPlayers = MAX_COMPUTER_PLAYERS;
}

static void Click() { PlaySound(GetSample(SND_CLICK), false); }

static int b_newgame() { Click(); return FLAG_TITLE_NEW_GAME; }
static int b_replays() { Click(); return FLAG_TITLE_REPLAYS; }
static int b_quit() { Click(); return FLAG_TITLE_QUIT; }
static int b_start() { Click(); return FLAG_SETUP_START; }
static int b_back() { Click(); return FLAG_SETUP_BACK; }
static int b_name() { Click(); return FLAG_SETUP_NAME; }
static int b_host() { Click(); return FLAG_SETUP_HOST; }
static int b_join() { Click(); return FLAG_SETUP_JOIN; }

// Browsing leaves the player's choice of computer players alone: a small
// mission shows and plays fewer, and the choice comes back on a larger one.
static int b_prev() {
    Click();
    if (g_nSelection > 0) g_nSelection--;
    return 0;
}

static int b_next() {
    Click();
    if (g_nSelection + 1 < static_cast<int>(g_pGalEntries.size())) g_nSelection++;
    return 0;
}

// "+" and "-" step from the number shown, which becomes the new choice.
static void StepComputerPlayers(int step) {
    g_nNumComputerPlayers = ComputerPlayersToPlay() + step;
    FixUpNumComputerPlayers();
}

static int b_inc_num() {
    Click();
    StepComputerPlayers(1);
    return 0;
}

static int b_dec_num() {
    Click();
    StepComputerPlayers(-1);
    return 0;
}

static int b_change_race() {
    Click();
    g_nPlayerRace = (g_nPlayerRace + 1) % 3;
    return FLAG_SETUP_RACE;
}

static int b_change_gametype() {
    Click();
    g_nGameType = (g_nGameType + 1) % 2;
    return FLAG_SETUP_GAME_TYPE;
}

static int b_inc_score() {
    Click();
    // Capped far beyond any real game so that +5 can never overflow.
    if (g_nMaxPoints <= MAX_SCORE_LIMIT - 5) g_nMaxPoints += 5;
    return 0;
}

static int b_change_ai_level() {
    Click();
    g_nAILevel = (ClampAILevel(g_nAILevel) + 1) % AI_NUM_LEVELS;
    return FLAG_SETUP_AI_LEVEL;
}

static int b_dec_score() {
    Click();
    g_nMaxPoints -= 5;
    if (g_nMaxPoints <= 4) g_nMaxPoints = 5;
    return 0;
}

// ---------------------------------------------------------------- mission list

// A mission the galaxy builder cannot turn into a game is still listed, so
// the player sees that it was found and why Start refuses it.
static std::string FindMissionProblem(const char* file) {
    if (CheckMission(file)) return std::string();
    std::string why = GetMissionError();
    return why.empty() ? std::string("it cannot be loaded") : why;
}

int AddGalEntry(const char* file, int, void*) {
    SGalaxyEntry entry;
    SelectConfigFile(file);
    entry.sFile = file;
    entry.sName = get_config_string(nullptr, "name", "Unnamed");
    if (entry.sName.empty()) entry.sName = "Unnamed";
    std::string spaceFile = std::string("missions/") + get_config_string(nullptr, "space_file", "");
    entry.pThumbnail = CreateGalaxyThumb(spaceFile.c_str());
    entry.nMaxPlayers = GetNumPlayers(file);
    entry.sProblem = FindMissionProblem(file);
    g_pGalEntries.push_back(entry);
    return 0;
}

void DeInitMenu() {
    for (SGalaxyEntry& entry : g_pGalEntries) {
        if (entry.pThumbnail) destroy_bitmap(entry.pThumbnail);
    }
    g_pGalEntries.clear();
}

void InitMenu() {
    DeInitMenu();
    g_nSelection = 0;
    g_nCurScreen = 0;
    LayOutButtons();
    // A folder that happens to end in .mis is no mission.
    for_each_file_ex("missions/*.mis", 0, FA_DIREC, AddGalEntry, nullptr);
}

const std::vector<SGalaxyEntry>& GetGalEntries() { return g_pGalEntries; }
int GetMenuSelection() { return g_nSelection; }
int GetMenuScreen() { return g_nCurScreen; }
const SButton* GetMenuButtons(int screen) { return screen == 0 ? screen0 : screen1; }

// ---------------------------------------------------------------- drawing

constexpr int SELECTED_NAME_WIDTH = 156;
constexpr int NEIGHBOUR_NAME_WIDTH = 96;

void DrawGalalaxySelector(int selection) {
    BITMAP* page = GetDrawPage();
    int w = GetScreenW();
    int n = w / 128 - 2;
    if (n % 2 == 0) n--;
    int half = n / 2;
    int count = static_cast<int>(g_pGalEntries.size());
    for (int i = -half; i <= half; i++) {
        int index = selection + i;
        if (index < 0) continue;
        if (index >= count) break;
        const SGalaxyEntry& entry = g_pGalEntries[static_cast<size_t>(index)];
        int cx = i * 128 + w / 2;
        if (entry.pThumbnail) {
            draw_sprite(page, entry.pThumbnail, cx - 64, 50);
        } else {
            textout_centre_ex(page, font, "No preview", cx, 110, MENU_TEXT_COLOUR, -1);
        }
        // Names stand 128 pixels apart: a long one is cut short so that no two
        // run into each other, the selected one given more room.
        const std::string name = FitText(entry.sName, i == 0 ? SELECTED_NAME_WIDTH : NEIGHBOUR_NAME_WIDTH);
        textout_centre_ex(page, font, name.c_str(), cx, 193, MENU_NAME_COLOUR, -1);
    }
    // The frame goes on last: its right edge shares a column with the next
    // preview, which would otherwise cover it.
    if (selection >= 0 && selection < count) rect(page, w / 2 - 64, 50, w / 2 + 64, 178, MENU_TEXT_COLOUR);
}

static void DrawTitleExtras() {
    BITMAP* page = GetDrawPage();
    int y = GetScreenH() - 15;
    textout_ex(page, font, MENU_CREDIT_LEFT, 15, y, MENU_TEXT_COLOUR, -1);
    textout_right_ex(page, font, MENU_CREDIT_RIGHT, GetScreenW() - 15, y, MENU_TEXT_COLOUR, -1);
}

static void DrawSetupExtras() {
    BITMAP* page = GetDrawPage();
    int cx = GetScreenW() / 2;
    const SGalaxyEntry* entry = SelectedEntry();
    if (entry) {
        DrawGalalaxySelector(g_nSelection);
        textprintf_ex(page, font, 50, SETUP_MAX_PLAYERS_Y + g_nSetupShift, MENU_TEXT_COLOUR, -1, "Max Players: %d",
                      entry->nMaxPlayers);
        if (!entry->sProblem.empty()) {
            textout_centre_ex(page, font, MENU_CANNOT_PLAY, cx, 215, MENU_WARNING_COLOUR, -1);
            // A reason can be longer than the screen is wide: it is read in lines.
            int y = 227;
            for (const std::string& line : WrapText(entry->sProblem, GetScreenW() - 40)) {
                textout_centre_ex(page, font, line.c_str(), cx, y, MENU_WARNING_COLOUR, -1);
                y += 12;
            }
        }
    } else {
        textout_centre_ex(page, font, MENU_NO_MISSIONS, cx, 110, MENU_WARNING_COLOUR, -1);
    }
    textprintf_ex(page, font, 50, SETUP_COMPUTER_PLAYERS_Y + g_nSetupShift, MENU_TEXT_COLOUR, -1,
                  "Computer Players: %d", ComputerPlayersToPlay());
    textprintf_ex(page, font, 50, SETUP_MAX_SCORE_Y + g_nSetupShift, MENU_TEXT_COLOUR, -1, "Max Score: %d",
                  g_nMaxPoints);
    // The lobby stands right of the stacked rows and moves up with them.
    DrawNetLobby(GetScreenW() - 270, SETUP_MAX_PLAYERS_Y + g_nSetupShift);
}

// ---------------------------------------------------------------- the frame

static void BuildRaceLabel(SMenuState* state) {
    state->sRaceLabel = std::string("Race: ") + RACE_NAMES[g_nPlayerRace == 0 ? 0 : (g_nPlayerRace == 1 ? 1 : 2)];
}

static void BuildGameTypeLabel(SMenuState* state) {
    state->sGameTypeLabel = g_nGameType == 0 ? "Game Type: Deathmatch" : "Game Type: Bounty";
}

static void BuildAILevelLabel(SMenuState* state) {
    state->sAILevelLabel = std::string("Computer Level: ") + GetAILevelName(g_nAILevel);
}

// A long name is cut short where its label would run into the Start button
// (or off the screen's left edge).
static void BuildNameLabel(SMenuState* state) {
    const SButton& name = screen1[SETUP_NAME];
    const SButton& start = screen1[SETUP_START];
    const int cx = name.nX + name.nW / 2;
    const int half = std::min(cx, start.nX - cx) - 4;
    state->sNameLabel = FitText(std::string("Name:") + GetPlayerName(), 2 * half);
}

// The game never starts without a mission it can build.
static bool CanStart() {
    const SGalaxyEntry* entry = SelectedEntry();
    return entry && entry->sProblem.empty();
}

static void StartGame(SMenuState* state) {
    if (!CanStart()) return;
    const std::string problem = NetStartProblem(SelectedEntry()->nMaxPlayers);
    if (!problem.empty()) {
        SetNetStatus(problem);
        return;
    }
    state->nResult = -2;
    state->bDone = true;
}

static bool IsBlankText(const char* text) {
    for (; *text; text++)
        if (*text != ' ') return false;
    return true;
}

static void StartEditing(SMenuState* state, int target, const std::string& text) {
    state->bEditing = true;
    state->nEditTarget = target;
    ClearTypedKeys();
    SetEditBoxString(text.c_str());
}

static void HandleSetupKeys(SMenuState* state) {
    if (!state->bEditing) {
        if (IsKeyJustPressed(KEY_LEFT)) b_prev();
        if (IsKeyJustPressed(KEY_RIGHT)) b_next();
        if (IsKeyJustPressed(KEY_ENTER)) {
            Click();
            StartGame(state);
        }
        return;
    }
    color_map = &state->subtractionMap;
    int result = HandleEditBox(false);
    if (result == 0) return;
    state->bEditing = false;
    Click();
    if (result != 1) return;
    if (state->nEditTarget == EDIT_PORT) {
        BeginHosting(GetEditBoxString());
    } else if (state->nEditTarget == EDIT_ADDRESS) {
        g_sNetLastAddress = GetEditBoxString();
        BeginJoining(g_sNetLastAddress);
    } else if (!IsBlankText(GetEditBoxString())) {
        // A name confirmed empty or blank would be lost at exit: the old one stays.
        SetPlayerName(GetEditBoxString());
        BuildNameLabel(state);
    }
}

static void HandleTitleFlags(SMenuState* state, int flags) {
    if (flags & FLAG_TITLE_QUIT) {
        state->nResult = -1;
        state->bDone = true;
    } else if (flags & FLAG_TITLE_NEW_GAME) {
        g_nCurScreen = 1;
    } else if (flags & FLAG_TITLE_REPLAYS) {
        LoadReplayList(&state->replays, REPLAY_FOLDER);
        g_nCurScreen = 2;
    }
}

// The list of replays is a screen of its own, with its own keys and buttons.
static void ReplaysFrame(SMenuState* state) {
    switch (ReplayListFrame(&state->replays)) {
        case REPLAY_LIST_BACK:
            g_nCurScreen = 0;
            break;
        case REPLAY_LIST_WATCH:
            state->sReplayFile = state->replays.vRows[state->replays.nSelection].sPath;
            state->nResult = -3;
            state->bDone = true;
            break;
        default:
            break;
    }
}

static void HandleSetupFlags(SMenuState* state, int flags) {
    if (flags & FLAG_SETUP_NAME) StartEditing(state, EDIT_NAME, GetPlayerName());
    if (flags & FLAG_SETUP_HOST) {
        if (IsHosting())
            StopNetLobby();
        else
            StartEditing(state, EDIT_PORT, std::to_string(g_nNetPort));
    }
    if (flags & FLAG_SETUP_JOIN) {
        if (IsJoining())
            StopNetLobby();
        else
            StartEditing(state, EDIT_ADDRESS, g_sNetLastAddress);
    }
    if (flags & FLAG_SETUP_RACE) BuildRaceLabel(state);
    if (flags & FLAG_SETUP_GAME_TYPE) BuildGameTypeLabel(state);
    if (flags & FLAG_SETUP_AI_LEVEL) BuildAILevelLabel(state);
    if (flags & FLAG_SETUP_BACK) {
        // The box belongs to the set-up screen: leaving it closes the box as
        // Escape would, or the title screen would run without a cursor.
        state->bEditing = false;
        g_nCurScreen = 0;
        StopNetLobby();
    }
    if (flags & FLAG_SETUP_START) StartGame(state);
}

void BeginMenu(SMenuState* state) {
    state->nResult = -1;
    state->bEditing = false;
    state->bDone = false;
    CreateSubtractionMap(state->subtractionMap);
    g_nCurScreen = 0;
    BuildRaceLabel(state);
    BuildGameTypeLabel(state);
    BuildNameLabel(state);
    BuildAILevelLabel(state);
}

void MenuFrame(SMenuState* state) {
    ServiceNetLobby();
    if (NetGameStarting()) {
        state->nResult = -2;
        state->bDone = true;
        return;
    }
    if (g_nCurScreen == 2) {
        ReplaysFrame(state);
        return;
    }
    if (g_nCurScreen == 1) {
        HandleSetupKeys(state);
        if (state->bDone) return;
    }

    screen1[SETUP_NAME].pText = state->sNameLabel.c_str();
    screen1[SETUP_RACE].pText = state->sRaceLabel.c_str();
    screen1[SETUP_GAME_TYPE].pText = state->sGameTypeLabel.c_str();
    screen1[SETUP_HOST].pText = HostButtonLabel();
    screen1[SETUP_JOIN].pText = JoinButtonLabel();
    screen1[SETUP_AI_LEVEL].pText = state->sAILevelLabel.c_str();

    int screen = g_nCurScreen;
    int flags = DoButtons(CurrentTable());
    if (flags != 1) {
        if (screen == 0)
            HandleTitleFlags(state, flags);
        else
            HandleSetupFlags(state, flags);
        if (state->bDone) return;
    }

    if (screen == 0)
        DrawTitleExtras();
    else
        DrawSetupExtras();

    if (!state->bEditing) DrawMouse();
}

void EndMenu(const SMenuState* state, SMissionProfile* profile) {
    screen1[SETUP_NAME].pText = nullptr;
    screen1[SETUP_RACE].pText = nullptr;
    screen1[SETUP_GAME_TYPE].pText = nullptr;
    screen1[SETUP_AI_LEVEL].pText = nullptr;
    const SGalaxyEntry* entry = SelectedEntry();
    if (entry) profile->sMissionFile = entry->sFile;
    profile->nNumComputerPlayers = ComputerPlayersToPlay();
    profile->sReplayFile = state->sReplayFile;
}

int DoMenu(SMissionProfile* profile) {
    SMenuState state;
    BeginMenu(&state);
    while (!g_bQuit) {
        int tick = g_nTime;
        UpdatePalettes();
        UpdateInput();
        UpdateSound(0, 0);
        MenuFrame(&state);
        if (state.bDone) break;
        ShowPage();
        WaitForNextTick(tick);
    }
    UpdateSound(0, 0);
    EndMenu(&state, profile);
    return state.nResult;
}
