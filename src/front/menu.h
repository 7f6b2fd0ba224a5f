// The main menu: title screen and set-up screen with the mission strip.
#pragma once

#include <string>
#include <vector>

struct BITMAP;
struct SMissionProfile;

struct SGalaxyEntry {
    BITMAP* pThumbnail = nullptr;
    std::string sName;
    std::string sFile;
    int nMaxPlayers = 0;
};

void InitMenu();
void DeInitMenu();
int AddGalEntry(const char* file, int attributes, void* param);
int DoMenu(SMissionProfile* profile);
void DrawGalalaxySelector(int selection);
void FixUpNumComputerPlayers();

// The player's name, kept by the menu and saved with the settings.
void SetPlayerName(const char* name);
const char* GetPlayerName();
