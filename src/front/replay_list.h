// The menu's list of recorded games: the replays of replays/, newest first,
// each with its date, mission, players and how it ended.
#pragma once

#include <string>
#include <vector>

#include "replay/replay_file.h"

struct SReplayRow {
    std::string sPath;
    std::string sDate;     // "2026-12-16 15:04"
    std::string sMission;
    std::string sPlayers;  // names, the recording player's first
    std::string sResult;   // "Won, turn 12", "Quit after 3 turns", ...
    std::string sProblem;  // why the file cannot be watched; empty when it can
};

struct SReplayList {
    std::vector<SReplayRow> vRows;
    int nSelection = 0;
    int nTop = 0;  // first row shown
};

enum EReplayListAction { REPLAY_LIST_STAY, REPLAY_LIST_BACK, REPLAY_LIST_WATCH };

// How a replay ended, as the list says it.
std::string DescribeEnding(const SReplaySummary& summary);
SReplayRow MakeReplayRow(const std::string& path);
void LoadReplayList(SReplayList* list, const std::string& folder);
// One frame of the list screen: keys (Up, Down, PgUp, PgDn, Enter, Esc),
// the mouse on rows and buttons, and the drawing.
EReplayListAction ReplayListFrame(SReplayList* list);

extern const char* const REPLAY_LIST_EMPTY;
