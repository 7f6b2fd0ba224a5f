// A replay played again with no window: every turn's orders and seeds go
// through the game's own action phase, and the world is compared with the
// recording after set-up and after every turn.
#pragma once

#include <functional>
#include <string>

#include "game/game_state.h"
#include "replay/replay_file.h"

enum EReplayOutcome { REPLAY_MATCHES, REPLAY_DIVERGES, REPLAY_UNUSABLE };

struct SReplayCheck {
    EReplayOutcome eOutcome = REPLAY_UNUSABLE;
    int nTurns = 0;          // turns played back
    int nDivergedAt = -1;    // the first turn whose world differs (0: right after set-up)
    std::string sWhy;        // for REPLAY_UNUSABLE, one line
};

// Sets a game up as the header says: the globals of the game's settings,
// the mission from its recorded bytes, the planets as placed.
bool SetUpRecordedGame(SGameState* game, const SGameHeader& header, std::string* why);

// `onTurn` gets the same line per turn as the recorded game printed.
SReplayCheck CheckReplay(const std::string& file, const std::function<void(const std::string&)>& onTurn);
