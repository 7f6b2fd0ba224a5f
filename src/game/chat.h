// The chat lines and the score table of a game.
#pragma once

#include <climits>
#include <string>
#include <vector>

#include "shared/world.h"

struct SScore {
    SPlanet* pPlanet = nullptr;
};

extern std::vector<std::string> g_sChatBuffer;
extern int g_nChatSize;  // 0..3: 10, 5, 2 or no lines shown

void PutInChat(const char* text);
// Muted, lines are dropped: what happens in a computer player's trial runs
// of the simulation is nobody's news.
void MuteChat(bool muted);
void ClearChat();
void DrawChat(int lines, int scroll);
// Where DrawChat puts its text, as left, top, right and bottom (both
// corners included); right < left when it shows nothing.
void GetChatArea(int lines, int scroll, int area[4]);
// Moved up so that the table ends at or above `maxBottom` (where something
// below it must stay readable), as far as the screen allows.
void DrawScores(PlanetVector* planets, int highlight, int maxBottom = INT_MAX);
int score_compare(const void* a, const void* b);
