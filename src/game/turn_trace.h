// The line a game without a window prints after each turn, and who won.
// A recorded game and its replay print the same lines.
#pragma once

#include <string>

#include "game/game_state.h"

std::string TurnTraceLine(const SGameState& game, int turnNumber);
// First to the score limit, else the last one standing; -1 for none.
int GameWinner(const SGameState& game);
