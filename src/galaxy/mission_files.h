// A mission as bytes: its text and the shape images it names. A mission on
// disk, one carried by a replay and one sent by a host are all read and
// checked from this, so a game never needs the files a second time.
#pragma once

#include <string>
#include <vector>

struct SMissionImage {
    std::string sName;   // as the mission names it, relative to missions/
    std::string sBytes;
};

struct SMissionFiles {
    std::string sPath;   // where it came from ("missions/open_field.mis")
    std::string sText;
    std::vector<SMissionImage> vImages;  // each image the mission names, once
};

// The image the mission calls `name`, or null.
const SMissionImage* FindMissionImage(const SMissionFiles& files, const std::string& name);

// Reads the mission file and the images it names from missions/. False only
// when the mission file itself cannot be read; an image that cannot be read
// is left out, and the checks of the mission say so.
bool ReadMissionFiles(const char* missionFile, SMissionFiles* files, std::string* why);

// The keys of a mission text that name its shape images.
extern const char* const MISSION_IMAGE_KEYS[2];
