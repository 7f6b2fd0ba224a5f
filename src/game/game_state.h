// The state of one game as plain data, and the phase logic over it. The
// windowed frame loop (RunGame) and the windowless autoplay share all of it;
// nothing here draws or reads input.
#pragma once

#include <allegro.h>

#include <string>
#include <vector>

#include "ai/trial_world.h"
#include "shared/world.h"

struct SGameSetup {
    std::string sMissionFile;
    int nNumComputerPlayers = 0;
    std::string sPlayerName = "Player";
    int nPlayerRace = 0;
    bool bLocalIsAI = false;  // autoplay: the local planet is played by the computer too
    int nAILevel = 1;         // the computer players' level (ai/computer_player.h)
    std::vector<int> vAILevels;  // planet i's level, overriding nAILevel (autoplay)
    unsigned nSeed = 0;       // the standard generator's seed at set-up
    int nScreenW = 800;       // for centring the first view
    int nScreenH = 600;
};

struct SGameState {
    int bRestart = 0;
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
};

// Builds a game: mission, planets, colour maps, brushes, the action bundle.
// False (with the reason in *why) when the mission cannot be played; the
// state is then already torn down.
bool SetUpGame(SGameState* game, const SGameSetup& setup, std::string* why);
void TearDownGame(SGameState* game);

int CountLivingPlanets(const SGameState& game);
bool AllLivingReady(const SGameState& game);
// Every living planet ready (and at least one living): the action phase
// begins, with the seeded sequence placed at random.
void StartActionPhase(SGameState* game);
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
