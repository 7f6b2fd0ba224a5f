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

// The world as the player sees it (background, grid, planets, what is in
// flight, flashes); leaves the subtraction map set for the overlays.
void DrawGameWorld(SGameState& game);
// Arrows scroll the view (Right only when `scrollRight`), F2 the
// background, F3 the grid, F9 the chat size.
void HandleViewKeys(SGameState& game, bool scrollRight);
