// The state of one game as plain data, and the phase logic over it. The
// windowed frame loop (RunGame) and the windowless autoplay share all of it;
// nothing here draws or reads input.
#pragma once

#include <allegro.h>

#include <string>
#include <vector>

#include "ai/trial_world.h"
#include "galaxy/mission_files.h"
#include "game/aids_state.h"
#include "replay/game_header.h"
#include "replay/replay_file.h"
#include "replay/turn_record.h"
#include "shared/world.h"

struct SNetSession;

struct SGameSetup {
    std::string sMissionFile;
    // The mission's bytes when they come from a replay or a host; null to
    // read sMissionFile from the disk.
    const SMissionFiles* pMission = nullptr;
    // Planets as a replay or a host placed them; empty to place them afresh
    // (start point, races and names drawn as the design says).
    std::vector<SRecordedPlanet> vPlanets;
    int nNumComputerPlayers = 0;
    std::string sPlayerName = "Player";
    int nPlayerRace = 0;
    bool bLocalIsAI = false;  // autoplay: the local planet is played by the computer too
    // A network game's humans in planet order, the host first (their names
    // and races); empty for a game of one human (sPlayerName, nPlayerRace).
    std::vector<SRecordedPlanet> vHumans;
    int nLocalPlayer = -1;    // the local planet; -1 for g_nPlayerNumber
    int nAILevel = 1;         // the computer players' level (ai/computer_player.h)
    std::vector<int> vAILevels;  // planet i's level, overriding nAILevel (autoplay)
    unsigned nSeed = 0;       // the standard generator's seed at set-up
    int nScreenW = 800;       // for centring the first view
    int nScreenH = 600;
};

struct SGameState {
    int bRestart = 0;
    SMissionFiles mission;     // what the layers were built from
    std::string sMissionName;  // the mission's own name
    // The standard generator's seed of the frame being played, set by
    // whoever seeds the frame; the turn record keeps it.
    uint32_t nFrameSeed = 0;
    uint32_t nAISeed = 0;          // the frame seed when the computer players last decided
    uint32_t nTurnsStarted = 0;    // action phases started so far
    STurnRecord currentTurn;       // the record the running (or last) action phase started from
    // Lines said outside the simulation since the last turn record (talk,
    // typed lines): the next record carries them.
    std::vector<std::string> vSaid;
    SReplayWriter* pRecorder = nullptr;  // gets every finished turn when set
    // The world's checksum after the last action phase, worked out once for
    // the recording and the network peers (set only for those).
    uint64_t nTurnChecksum = 0;
    // A network game's connections; null for a local game. Turns then come
    // from the host, and only the host runs the computer players.
    SNetSession* pNet = nullptr;
    int nDecidedAtTurn = -1;             // the turn in which the game was over, -1 while it goes on
    int nLocalPlayer = 0;
    PlanetVector vPlanets;
    WaveList lWaves;
    ParticleList lParticles;
    BombList lBombs;
    NPCList lNPCs;
    std::vector<SPoint> vStartPoints;
    BITMAP* pSpace = nullptr;
    BITMAP* pSubspace = nullptr;
    COLOR_MAP subspaceMap;
    COLOR_MAP additionMap;
    COLOR_MAP subtractionMap;
    COLOR_MAP inverseMap;
    ActionParam action;
    STrialWorld trials[TRIAL_WORLDS];  // where Hard computer players try their orders
    int nGameTime = 0;
    int nViewX = 0;
    int nViewY = 0;
    int nViewMode = 0;
    int bHideGrid = 0;
    int bActionPhase = 0;
    bool bGameOver = false;
    bool bEndSoundPlayed = false;
    bool bAIDone = false;
    bool bTyping = false;
    int nChatScroll = 0;
    int nChatLines[4] = {10, 5, 2, 0};
    SAidsState aids;  // the aids for the player (a window's game only)
};

// Builds a game: mission, planets, colour maps, brushes, the action bundle.
// False (with the reason in *why) when the mission cannot be played; the
// state is then already torn down.
bool SetUpGame(SGameState* game, const SGameSetup& setup, std::string* why);
void TearDownGame(SGameState* game);

// Puts the view's centre on the local planet, for a screen of w x h.
void CentreViewOnLocal(SGameState* game, int w, int h);
int CountLivingPlanets(const SGameState& game);
bool AllLivingReady(const SGameState& game);
// This turn's record as the local game makes it: every planet's order as it
// stands, the frame's seed and the seeded sequence placed at random with the
// standard generator, and what was said since the last one.
STurnRecord MakeTurnRecord(SGameState* game);
// Every living planet ready (and at least one living): the action phase
// begins from a turn record, whoever made it (this game, a replay, a host).
void StartActionPhase(SGameState* game, const STurnRecord& record);
// A line said outside the simulation: into the chat, and into the next record.
void SayInGame(SGameState* game, const std::string& line);
// The header a replay of this game starts with.
SGameHeader MakeGameHeader(const SGameState& game, const SGameSetup& setup);
// How the game stands for a replay's end; `how` says why it stopped.
SReplayEnding MakeReplayEnding(const SGameState& game, uint32_t turnsRecorded, const std::string& how);
// One action frame; at the end of the phase, back to planning and the
// victory test. Returns false when this frame ended the phase.
bool StepActionPhase(SGameState* game);
// The computer players' orders, once per planning phase.
void RunComputerPlayers(SGameState* game);
// Sets bGameOver when the game has been decided (end of an action phase).
void VictoryTest(SGameState* game);
// Whether the local player has won, decided afresh from the current state.
bool LocalPlayerWon(const SGameState& game);
void AgeParticles(SGameState* game);
void ClampView(SGameState* game, int screenW, int screenH);
void ClampChatScroll(SGameState* game);
