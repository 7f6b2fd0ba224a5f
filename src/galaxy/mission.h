// A mission file read and checked, before any layer is built.
#pragma once

#include <string>
#include <vector>

#include "shared/world.h"

struct BITMAP;

// Octaves beyond this would push the noise coordinates of a 2048-pixel layer
// past the range of an int.
constexpr int MAX_OCTAVES = 20;

struct SPerturbation {
    int nSeed = 0;
    float fAmplitude = 0.0f;
    int nScale = 1;
    float fPersistence = 0.0f;
    int nOctaves = 0;
};

struct SMissionFiles;

struct SMissionLayer {
    std::string sImagePath;    // "missions/" + the image's name
    std::string sImageBytes;   // the image file
    bool bPerturb = false;
    SPerturbation perturb;
};

struct SMission {
    std::string sName;
    std::vector<SPoint> vStartPoints;
    SMissionLayer space;
    SMissionLayer subspace;
};

// Reads and checks a mission (keys, numbers, image paths, that both images
// load and are large enough). False with the reason in GetMissionError().
// Leaves the mission file as the current configuration file.
bool ReadMission(const char* missionFile, SMission* mission);
// The same for a mission held in memory. Leaves its text as the current
// configuration.
bool ReadMissionFrom(const SMissionFiles& files, SMission* mission);

// Wall-clock seconds of the two stages of one layer, for the preview tool.
struct SLayerTimes {
    double fShape = 0.0;
    double fTurbulence = 0.0;
};

// Shape, then turbulence if the layer has any: one layer as the game builds
// it. Null (with GetMissionError() set) if the image cannot be built.
BITMAP* BuildMissionLayer(const SMissionLayer& layer, SLayerTimes* times);
