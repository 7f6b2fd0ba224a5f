// Whole games with no window: every planet, planet 0 included, is played by
// the computer, with the game's own set-up, turn logic and victory test.
// Where the windowed game seeds the standard generator with the clock (at
// set-up) and with the tick count (every frame), autoplay uses the seed S at
// set-up and S + frame number every frame, so a seed gives one game.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct SAutoplayOptions {
    std::string sMissionFile;
    int nBots = 1;
    int nGameType = 0;
    int nMaxScore = 5;
    int nTurns = 500;
    unsigned nSeed = 1;
    std::vector<int> vRaces;  // planet i's race, overriding the drawn one
    std::vector<int> vLevels; // planet i's computer level (0 Easy, 1 Normal, 2 Hard); Normal where not given
    std::string sRecordFile;  // a replay of the game is written here when set
};

struct SAutoplayResult {
    std::string sError;  // set when the game could not be set up
    int nTurns = 0;
    long nFrames = 0;
    bool bGameOver = false;
    bool bStalled = false;  // a planning phase in which nobody left could act
    int nWinner = -1;       // first to the score limit, else the last one standing
    std::vector<int> vScores;
    std::vector<std::string> vNames;
    std::vector<int> vLevels;
    int nInvariantFaults = 0;  // action frames after which the world was inconsistent
    std::string sFirstFault;
    std::string sRecordError;  // set when the replay could not be written
};

// Plays one game; `onTurn` receives one line per finished turn. False only
// when the game could not be set up (see sError).
bool PlayAutoGame(const SAutoplayOptions& options, const std::function<void(const std::string&)>& onTurn,
                  SAutoplayResult* result);
