// The main menu: title screen and set-up screen with the mission strip.
#pragma once

#include <allegro.h>

#include <string>
#include <vector>

#include "front/replay_list.h"

struct SButton;
struct SMissionProfile;

struct SGalaxyEntry {
    BITMAP* pThumbnail = nullptr;
    std::string sName;
    std::string sFile;
    int nMaxPlayers = 0;
    // Why the mission cannot be played (shown on the set-up screen, and
    // Start refuses it); empty when it can.
    std::string sProblem;
};

void InitMenu();
void DeInitMenu();
int AddGalEntry(const char* file, int attributes, void* param);
int DoMenu(SMissionProfile* profile);
void DrawGalalaxySelector(int selection);
// Brings the player's choice of computer players into 0 .. the selected
// mission's start points less one (and the game's cap).
void FixUpNumComputerPlayers();
// How many computer players will play the selected mission: the choice, at
// most its start points less one. Shown on the set-up screen.
int ComputerPlayersToPlay();

// The player's name, kept by the menu and saved with the settings.
void SetPlayerName(const char* name);
const char* GetPlayerName();

// One DoMenu call. DoMenu is BeginMenu, then per frame the input snapshot,
// MenuFrame, ShowPage and the wait, then EndMenu; the frame itself needs no
// screen, so tests drive it with input snapshots and look at the page.
struct SMenuState {
    int nResult = -1;      // -1 quit, -2 play, -3 watch sReplayFile
    bool bEditing = false;  // the edit box is open
    int nEditTarget = 0;    // what it edits: EMenuEditTarget (the name, a port, an address)
    bool bDone = false;     // leave the loop now, without showing the page
    std::string sRaceLabel;
    std::string sGameTypeLabel;
    std::string sAILevelLabel;
    std::string sNameLabel;
    COLOR_MAP subtractionMap;  // the name box's translucent background
    SReplayList replays;       // the list screen's rows
    std::string sReplayFile;   // the replay chosen to watch
};

void BeginMenu(SMenuState* state);
// Everything of one frame between the input snapshot and ShowPage.
void MenuFrame(SMenuState* state);
// Fills the profile (on quitting too) and leaves no table label pointing
// into the state.
void EndMenu(const SMenuState* state, SMissionProfile* profile);

// Read access for the session and tests.
const std::vector<SGalaxyEntry>& GetGalEntries();
int GetMenuSelection();
int GetMenuScreen();  // 0 title, 1 set-up, 2 replays
// The button table of the title (0) or the set-up screen (1) as laid out
// for the screen's size, up to its terminating entry.
const SButton* GetMenuButtons(int screen);

// Texts the screens show.
// The races' names, by race number.
extern const char* const RACE_NAMES[3];
extern const char* const MENU_CREDIT_LEFT;
extern const char* const MENU_CREDIT_RIGHT;
extern const char* const MENU_NO_MISSIONS;
extern const char* const MENU_CANNOT_PLAY;
