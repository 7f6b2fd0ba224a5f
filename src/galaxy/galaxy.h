// Mission files and the building of the two layers of the playing field.
#pragma once

#include <string>
#include <vector>

#include "shared/world.h"

struct BITMAP;

bool LoadMission(const char* missionFile, std::vector<SPoint>* startPoints, BITMAP** space,
                 BITMAP** subspace);
BITMAP* CreateGalaxy(const char* imageFile);
BITMAP* PerturbGalaxy(BITMAP* layer, int seed, float amplitude, int scale, float persistence,
                      int octaves);
void ConvertGrayToIdx(BITMAP* image);
void ParseParams(std::string* text, float* values, int count);
BITMAP* CreateGalaxyThumb(const char* imageFile);
BITMAP* CreateAstroBrush(int radius, int centreValue, int rimValue, float exponent);
int GetNumPlayers(const char* missionFile);
