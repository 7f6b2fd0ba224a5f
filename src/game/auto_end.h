// Waiting (an aid): with auto-end on, the local player's turns end by
// themselves until something concerns them: their planet is hit, a planet
// is destroyed, an enemy planet or a shot that can hit comes within 400
// pixels, a bounty circle appears that near, or a key is pressed.
#pragma once

#include "game/game_state.h"

constexpr int AUTO_END_RANGE = 400;

void ToggleAutoEnd(SGameState* game);
// Once per frame, before the readiness check. `keyPressed`: a key other
// than the toggle went down this frame. Stops auto-end, with a line in the
// chat saying why, when something concerns the player; else ends the local
// planet's turn in the planning phase.
void RunAutoEnd(SGameState* game, bool keyPressed);
