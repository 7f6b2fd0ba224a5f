// Everything a game starts from, as data: the mission's bytes, the settings
// that change the game and every planet as it was placed. A replay begins
// with it and a host sends it to the peers that join.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "galaxy/mission_files.h"
#include "shared/sha256.h"
#include "shared/world.h"

struct SRecordedPlanet {
    std::string sName;
    int nRace = 0;
    bool bAI = false;
    int nX = 0;
    int nY = 0;
    int nLevel = 1;  // the computer player's strength: 0 Easy, 1 Normal, 2 Hard
};

struct SGameHeader {
    std::string sGameVersion;
    uint64_t nCreated = 0;     // when the game started, seconds since 1970 (UTC)
    std::string sMissionName;  // the mission's own name, "Open Field"
    SMissionFiles mission;
    SDigest missionDigest{};   // MissionDigest(mission) when written
    int nGameType = 0;
    int nMaxScore = 5;
    float fDamageMultiplier = 1.0f;
    int nComputerPlayers = 0;
    uint32_t nSetupSeed = 0;   // the standard generator's seed at set-up
    int nLocalPlayer = 0;
    std::vector<SRecordedPlanet> vPlanets;
};

// A planet as a header records it, and the planet a recorded one starts as.
SRecordedPlanet RecordPlanet(const SPlanet& planet);
SPlanet PlanetFromRecord(const SRecordedPlanet& recorded);

// Over the mission's text and its images, names included.
SDigest MissionDigest(const SMissionFiles& mission);

// Longest texts a header or turn may carry.
constexpr size_t MAX_PLANET_NAME_BYTES = 1024;
constexpr size_t MAX_HEADER_TEXT_BYTES = 1024;
constexpr int MAX_RECORDED_PLANETS = 64;
