// Watching a replay in the window: the recorded game plays again in the
// normal world view, with a planet's control panel and the chat. Space
// pauses, Right plays one turn while paused, + and - change the speed
// (1x, 2x, 4x, 8x, as fast as possible), Tab shows another planet's panel,
// Esc leaves; scrolling and the view keys work as in a game.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "game/game_frame.h"
#include "game/game_state.h"
#include "replay/replay_file.h"

constexpr int REPLAY_SPEEDS = 5;  // the last one is "as fast as possible"

struct SReplayView {
    SReplayReader reader;
    std::unique_ptr<SGameState> game;
    bool bPaused = false;
    int nSpeed = 0;            // index into 1x, 2x, 4x, 8x, max
    int nWatched = 0;          // the planet whose panel is shown
    int nPauseLeft = 0;        // frames left of the pause between two turns
    int nTurnsPlayed = 0;
    bool bFinished = false;    // no turn left (or the file ends here)
    int nDivergedAt = -1;      // the first turn whose world differs from the recording
    uint64_t nExpectedChecksum = 0;
    std::string sMissionName;
    // The player's own settings, which the recorded game's replace while it plays.
    int nSavedGameType = 0;
    int nSavedMaxPoints = 0;
    float fSavedDamage = 1.0f;
};

// False (with the reason) when the file cannot be played.
bool BeginReplayView(SReplayView* view, const std::string& file, std::string* why);
// One frame: keys, playing, drawing. FRAME_LEAVE on Esc.
EFrameResult ReplayViewFrame(SReplayView& view);
void EndReplayView(SReplayView* view);
// The playback's own speed label ("1x" ... "max").
const char* ReplaySpeedLabel(int speed);

// Plays a replay in the window until Esc or the close button.
void RunReplay(const std::string& file);
