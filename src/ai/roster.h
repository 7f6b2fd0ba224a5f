// Computer players' names and chatter, read from ai.ini.
#pragma once

#include <string>
#include <vector>

#include "shared/world.h"

struct SAIName {
    std::string sName;
    bool bUsed = false;
};

extern std::vector<SAIName> g_sAINames;
extern std::vector<std::string> g_sAISayings;
extern float g_fTalkRate;

// Reads ai.ini beside the program: the roster, the talk rate and the lines.
void InitAI();
// The same from a given file (tests, tools).
void InitAIFromFile(const char* path);
std::string GetAIName();
void AITalk(SPlanet* planet);
