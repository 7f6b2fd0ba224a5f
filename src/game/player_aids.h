// Whether the aids for the player are shown: the minimap, edge markers,
// Home, damage numbers and shield bars, refusal lines in the chat, the
// controls column of the help and auto-end. Setting "player_aids"; with it
// off the screen is exactly the design's picture.
#pragma once

bool PlayerAidsOn();
void SetPlayerAids(bool on);
