// One game, from the menu's choice to the end screen.
#pragma once

#include <string>
#include <vector>

struct SPlayer {
    int nId = 0;
    std::string sName;
};

// What the menu hands to a game.
struct SMissionProfile {
    std::vector<SPlayer> vPlayers;  // unused: every game is local
    int nNumComputerPlayers = 0;
    std::string sMissionFile;
    std::string sReplayFile;  // the replay chosen from the list (the menu returned -3)
};

extern int g_nPlayerNumber;  // the local player's planet; always 0 (no networking)

// Plays one game. Returns 1 to ask for the same game again (restart), 0 to
// go back to the menu.
int RunGame(SMissionProfile* profile);
