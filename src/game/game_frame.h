// One frame of a game in a window, everything short of showing the page.
#pragma once

#include "game/game_state.h"

enum EFrameResult { FRAME_CONTINUE, FRAME_LEAVE };

// Lays the in-game buttons out against the screen size (once per game).
void LayOutGameButtons(int W, int H);
// Reseeds the standard generator with the tick, handles the game's keys, the
// phase logic and the human's orders, and draws the frame on the page.
// FRAME_LEAVE when the player left the game (Quit, Esc or R at the end).
EFrameResult GameFrame(SGameState& game);
