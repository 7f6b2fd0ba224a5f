// The records of one battle: planets and everything they leave in flight,
// the bundle the turn resolution works on, and the few globals the
// simulation shares. Behaviour lives in the sim/ modules.
#pragma once

#include <list>
#include <string>
#include <vector>

struct BITMAP;

constexpr int WORLD_SIZE = 2048;
constexpr double TWO_PI = 6.283185307179586;

struct SPlanet {
    int nX = 0;
    int nY = 0;
    int nState = -1;  // -1 none, 0 move, 1 fire space, 2 fire subspace, 3 generator, 4 shield
    int nGenerators = 1;
    int nShields = 1;
    int nTargetX = 0;
    int nTargetY = 0;
    float fOrderAngle = 0.0f;
    float fOrderParam = 0.0f;
    float fWavePower = 10000.0f;
    float fOrderCost = 0.0f;
    int nEnergy = 10000;
    int nHarvestable = 0;
    int nShieldCharge = 1000;
    bool bDead = false;
    bool bReady = false;
    std::string sName = "Bot";
    int nScore = 0;
    int nLastHitBy = -1;
    int nRace = 0;
    bool bAI = false;
    int nAILevel = 1;  // a computer player's strength, 0 Easy, 1 Normal, 2 Hard; the simulation never reads it
};

struct SWave {
    int nPower = 0;
    float fAngleFrom = 0.0f;
    float fAngleTo = 0.0f;
    int nRadius = 0;
    int nX = 0;
    int nY = 0;
    std::vector<float> vfStrength;
    bool bSubspace = false;
    int nOwner = 0;
};

struct SBomb {
    int nX = 0;
    int nY = 0;
    float fRange = 0.0f;
    int nDistance = 0;
    float fAngle = 0.0f;
    int nDelay = 0;
    bool bExplodes = false;
    bool bSubspace = false;
    int nPower = 0;
    int nOwner = 0;
};

struct SNPC {
    float fX = 0.0f;
    float fY = 0.0f;
    float fAngle = 0.0f;
    int nType = 0;  // 0 probe, 1 bounty circle
    int nTimer = 0;
    int nRange = 0;
    int nEnergy = 0;
    int nOwner = 0;
    int nFireCount = 0;
};

struct SParticle {
    BITMAP* pBrush = nullptr;
    int nX = 0;
    int nY = 0;
    int nLife = 0;
};

struct SPoint {
    int nX = 0;
    int nY = 0;
};

typedef std::vector<SPlanet> PlanetVector;
typedef std::list<SWave> WaveList;
typedef std::list<SBomb> BombList;
typedef std::list<SNPC> NPCList;
typedef std::list<SParticle> ParticleList;

constexpr int NUM_BRUSHES = 5;

struct ActionParam {
    PlanetVector* pPlanets = nullptr;
    WaveList* pWaves = nullptr;
    ParticleList* pParticles = nullptr;
    BombList* pBombs = nullptr;
    NPCList* pNPCs = nullptr;
    BITMAP* pSpace = nullptr;
    BITMAP* pSubspace = nullptr;
    BITMAP* pBrushes[NUM_BRUSHES] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    int* pnGameTime = nullptr;
    int nLocalPlayer = 0;
};

inline int clip(int a, int b) { return a < b ? a : b; }

// Shared simulation globals (defined in world.cpp). Those an action frame
// changes belong to the thread that plays it: a computer player may play
// trial frames on a world of its own on another thread.
extern thread_local int turn;     // action frame within the phase, 0..99
extern int g_nGameType;           // 0 Deathmatch, 1 Bounty
extern int g_nMaxPoints;          // score limit
extern float g_fDamageMultiplier; // scale of all damage to shield charge
extern thread_local int g_nTeleportTempVar;
extern thread_local int g_nTeleportTempX;
extern thread_local int g_nTeleportTempY;
