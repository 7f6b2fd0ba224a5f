// The chat lines and the score table of a game.
#pragma once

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
void DrawScores(PlanetVector* planets, int highlight);
int score_compare(const void* a, const void* b);
