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

void InitAI();
std::string GetAIName();
void AITalk(SPlanet* planet);
