// A copy of one world on which a computer player plays orders forward in the
// real simulation, as often as it likes, while the world itself stays as it
// was: its planets, lists and layers, the simulation's globals (the frame
// count, the seeded sequence, the path walk's scratch values), the sound
// queue and the chat.
#pragma once

#include <vector>

#include "shared/world.h"
#include "sim/layer_watch.h"

// The simulation's values, per thread, that a trial run or a computer
// player's look-ahead must leave as it found them.
struct SSimGlobals {
    int nTurn, nSeed, nStartPoint, nTeleportVar, nTeleportX, nTeleportY;
};
SSimGlobals SaveSimGlobals();
void RestoreSimGlobals(const SSimGlobals& saved);

// What a trial plays on besides the layers: the records, the clock, and the
// trial's own frame count and place in the seeded sequence (which start
// where the real ones stand).
struct STrialState {
    PlanetVector vPlanets;
    WaveList lWaves;
    BombList lBombs;
    NPCList lNPCs;
    int nGameTime = 0;
    int nTurn = 0;
    int nSeed = 0;
    int nStartPoint = 0;
};

// Trial worlds a computer player may think on at once: one per core.
constexpr int TRIAL_WORLDS = 2;

struct STrialWorld {
    // Copies of the real layers, made once per planning phase; after each
    // trial only the blocks it wrote are copied back.
    BITMAP* pSpace = nullptr;
    BITMAP* pSubspace = nullptr;
    SLayerWatch spaceWatch;
    SLayerWatch subspaceWatch;
    int nCopiedAt = -1;  // game clock of the real world when the layers were copied
    const ActionParam* pReal = nullptr;
    SSimGlobals real{};  // the real frame count and sequence when the trials began

    STrialState state;
    ParticleList lParticles;  // flashes change nothing in the simulation: kept empty
    ActionParam param;
    long lFramesPlayed = 0;  // since the trial world was made: the planner's measure of work
};

// A moment of a trial to come back to: the records, the frame count and the
// sequence, and the blocks of the layers the trial had written by then.
struct STrialCheckpoint {
    struct SBlocks {
        std::vector<int> vnBlocks;
        std::vector<int> vnSlotOf;  // per block of the layer: its place in vnBlocks, or -1
        std::vector<unsigned char> vBytes;  // LAYER_BLOCK_SIZE^2 bytes per place
    };
    STrialState state;
    SBlocks space;
    SBlocks subspace;
};

// Makes the trial world a copy of `real` as it stands (the layers are copied
// in full only when the game clock has moved since the last copy: nothing
// but the action phase changes them). On the game's thread; the trials
// themselves may then run on any one thread.
void BeginTrials(STrialWorld* trials, const ActionParam& real);
// Puts the trial world back to the real world of BeginTrials: planets, lists,
// layers, clock, frame count and sequence.
void ResetTrial(STrialWorld* trials);
// Plays action frames on the trial world, muted, with the simulation's
// globals as they were afterwards. Returns false if the last frame played
// ended an action phase.
bool PlayTrialFrames(STrialWorld* trials, int frames);
// Keeps the trial world as it stands, to come back to with
// RestoreCheckpoint (resets in between allowed) until the next BeginTrials.
void SaveCheckpoint(const STrialWorld& trials, STrialCheckpoint* checkpoint);
void RestoreCheckpoint(STrialWorld* trials, const STrialCheckpoint& checkpoint);
// Releases the layer copies; the trial world can be begun again.
void FreeTrialWorld(STrialWorld* trials);
