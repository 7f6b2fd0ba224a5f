// Mission files and the building of the two layers of the playing field.
#pragma once

#include <string>
#include <vector>

#include "shared/world.h"

struct BITMAP;

constexpr int SHAPE_SIZE = 128;  // the part of a shape image a layer is made of

// Reads a mission and builds its layers (the loading screen shows the
// stages). Appends the start points and hands the caller both layers. A
// mission that cannot be built is refused: false, nothing appended, both
// layers null, and GetMissionError() says why. Either way the mission file
// is left as Allegro's current configuration file.
bool LoadMission(const char* missionFile, std::vector<SPoint>* startPoints, BITMAP** space,
                 BITMAP** subspace);
// The same for a mission held in memory (see mission_files.h).
struct SMissionFiles;
bool LoadMissionFrom(const SMissionFiles& files, std::vector<SPoint>* startPoints, BITMAP** space,
                     BITMAP** subspace);
// Everything LoadMission checks, without building the layers: the menu uses
// it to leave out missions a game could not start on. Selects the mission
// as the current configuration file.
bool CheckMission(const char* missionFile);
// Why the last CheckMission or LoadMission refused its mission ("" if it did not).
const char* GetMissionError();

// Null when the image cannot be loaded or is smaller than 128 by 128.
BITMAP* CreateGalaxy(const char* imageFile);
// The same from a shape image already loaded as grey levels (LoadShapeImage
// or LoadShapeImageData), which it takes over; null when it is too small.
BITMAP* CreateGalaxyFromShape(BITMAP* greyImage);
// Needs scale >= 1 and octaves <= MAX_OCTAVES for a layer of at most
// 2048 by 2048 (mission reading enforces both).
BITMAP* PerturbGalaxy(BITMAP* layer, int seed, float amplitude, int scale, float persistence,
                      int octaves);
void ConvertGrayToIdx(BITMAP* image);
void ParseParams(std::string* text, float* values, int count);
// The top-left 128 by 128 of the shape image in levels 0..99 (what a layer
// is made of), or null when the image cannot be loaded or is too small.
BITMAP* CreateGalaxyThumb(const char* imageFile);
BITMAP* CreateAstroBrush(int radius, int centreValue, int rimValue, float exponent);
int GetNumPlayers(const char* missionFile);

// The loading screen's headline for the chosen game type.
const char* GetLoadingHeadline();
