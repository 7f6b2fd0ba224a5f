// Waves: arcs that expand one pixel per action frame, erode the layer they
// travel in, lose strength to closed subspace and damage planets.
#pragma once

#include <vector>

#include "shared/world.h"
#include "sim/npc.h"

struct BITMAP;

struct SWaveProcData {
    SWave* pWave = nullptr;
    std::vector<float>* pvfScratch = nullptr;
    BITMAP* pSubspace = nullptr;
    float* pfTotal = nullptr;
    float fFactor = 0.0f;
    int nCircumference = 0;
    PlanetVector* pPlanets = nullptr;
    int nIndexTo = 0;
    int nIndexFrom = 0;
    bool bSubspace = false;
};

// One move of a wave; `circles` from GatherCircles this frame (null outside
// Bounty). The form with the NPC list gathers them itself.
void MoveWave(PlanetVector* planets, const CircleReachList* circles, SWave* wave, BITMAP* space, BITMAP* subspace);
void MoveWave(PlanetVector* planets, NPCList* npcs, SWave* wave, BITMAP* space, BITMAP* subspace);
void WaveProc(BITMAP* layer, int x, int y, int index, void* data, bool edge);
void DrawWave(SWave* wave, int viewX, int viewY);
void proc_fn(BITMAP* page, int x, int y, int index, void* data, bool edge);
bool CollideCircleWithWave(int x, int y, int r, SWave* wave);
float GetCorrectAngle(float a, float from, float to);
float GetSpan(float from, float to);
float Interpolate(float a, float b, float t);

// nPower of a wave launched with `energy` over an arc of width `span`:
// trunc(energy * 10 / span). An arc of width 0 (or not a number) gives 0,
// and MoveWave ends such a wave on its first move without effect; a power
// beyond int stays at the largest int.
int GetWaveLaunchPower(float energy, float span);
