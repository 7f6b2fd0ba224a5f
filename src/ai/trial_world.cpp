/*
 * Gives the Hard player private worlds to rehearse a phase in without touching the real game.
 * BeginTrials copies the space and subspace layers into the trial's own bitmaps, watches which
 * blocks of them get written, and binds an ActionParam to the trial's own planets, waves, bombs,
 * NPCs and particles. ResetTrial brings the trial back to the real world, PlayTrialFrames runs the
 * real Action on it, and SaveCheckpoint and RestoreCheckpoint let several trials share frames they
 * have in common. Each of these sets the simulation globals to the trial's values while it runs
 * and puts the real ones back afterwards.
 */
#include "ai/trial_world.h"

#include <allegro.h>

#include <algorithm>

#include "front/sound.h"
#include "galaxy/random.h"
#include "game/chat.h"
#include "sim/action.h"

SSimGlobals SaveSimGlobals() {
    // Aggregate initialisation: the values must stay in the order SSimGlobals declares its fields.
    return {turn, g_nSeed, g_nStartPoint, g_nTeleportTempVar, g_nTeleportTempX, g_nTeleportTempY};
}

void RestoreSimGlobals(const SSimGlobals& saved) {
    turn = saved.nTurn;
    g_nSeed = saved.nSeed;
    g_nStartPoint = saved.nStartPoint;
    g_nTeleportTempVar = saved.nTeleportVar;
    g_nTeleportTempX = saved.nTeleportX;
    g_nTeleportTempY = saved.nTeleportY;
}

// A copy layer of the real one's size, made anew if the real one changed.
static void FitLayer(BITMAP** copy, const BITMAP* real) {
    // The copy is rebuilt only on a size change, always as an 8-bit bitmap.
    if (*copy && ((*copy)->w != real->w || (*copy)->h != real->h)) {
        destroy_bitmap(*copy);
        *copy = nullptr;
    }
    if (!*copy) *copy = create_bitmap_ex(8, real->w, real->h);
}

static void CopyLayer(BITMAP* to, const BITMAP* from) {
    for (int y = 0; y < from->h; y++) std::copy(from->line[y], from->line[y] + from->w, to->line[y]);
}

void BeginTrials(STrialWorld* trials, const ActionParam& real) {
    // Whole layers are copied only when a copy is missing, is bound to another world, or the game
    // time has moved since the last copy; otherwise each reset already mends the copies block by
    // block.
    bool fresh = !trials->pSpace || !trials->pSubspace || trials->pReal != &real ||
                 trials->nCopiedAt != *real.pnGameTime;
    trials->pReal = &real;
    if (fresh) {
        // The watches let go of the old bitmaps before FitLayer may destroy them, and are started
        // again on the new ones.
        StopLayerWatch(&trials->spaceWatch);
        StopLayerWatch(&trials->subspaceWatch);
        FitLayer(&trials->pSpace, real.pSpace);
        FitLayer(&trials->pSubspace, real.pSubspace);
        CopyLayer(trials->pSpace, real.pSpace);
        CopyLayer(trials->pSubspace, real.pSubspace);
        StartLayerWatch(&trials->spaceWatch, trials->pSpace);
        StartLayerWatch(&trials->subspaceWatch, trials->pSubspace);
        trials->nCopiedAt = *real.pnGameTime;
    }
    // These globals are what every later ResetTrial hands the trial as its starting turn, seed and
    // start point.
    trials->real = SaveSimGlobals();
    trials->param = real;
    BindWorld(trials->param, &trials->state.vPlanets, &trials->state.lWaves, &trials->lParticles, &trials->state.lBombs,
              &trials->state.lNPCs, trials->pSpace, trials->pSubspace, &trials->state.nGameTime);
    ResetTrial(trials);
}

static void PutBackLayer(SLayerWatch* watch, BITMAP* real) {
    CopyWrittenBlocks(*watch, real);
    ClearLayerWatch(watch);
}

void ResetTrial(STrialWorld* trials) {
    const ActionParam& real = *trials->pReal;
    // The layers are mended only in the blocks the trial wrote, so a reset costs as much as the
    // trial changed, not as much as the layers hold.
    trials->state.vPlanets = *real.pPlanets;
    trials->state.lWaves = *real.pWaves;
    trials->state.lBombs = *real.pBombs;
    trials->state.lNPCs = *real.pNPCs;
    trials->lParticles.clear();
    trials->state.nGameTime = *real.pnGameTime;
    trials->state.nTurn = trials->real.nTurn;
    trials->state.nSeed = trials->real.nSeed;
    trials->state.nStartPoint = trials->real.nStartPoint;
    PutBackLayer(&trials->spaceWatch, real.pSpace);
    PutBackLayer(&trials->subspaceWatch, real.pSubspace);
}

bool PlayTrialFrames(STrialWorld* trials, int frames) {
    // Only turn, seed and start point are loaded from the trial; the teleport globals are restored
    // from `saved` afterwards all the same.
    const SSimGlobals saved = SaveSimGlobals();
    turn = trials->state.nTurn;
    g_nSeed = trials->state.nSeed;
    g_nStartPoint = trials->state.nStartPoint;
    MuteSounds(true);
    MuteChat(true);
    bool goesOn = true;
    for (int i = 0; i < frames; i++) {
        goesOn = Action(trials->param);
        // Particles are dropped every frame: nothing in the scoring reads them.
        trials->lParticles.clear();
    }
    trials->lFramesPlayed += frames;
    MuteChat(false);
    MuteSounds(false);
    trials->state.nTurn = turn;
    trials->state.nSeed = g_nSeed;
    trials->state.nStartPoint = g_nStartPoint;
    RestoreSimGlobals(saved);
    return goesOn;
}

static void SaveBlocks(const SLayerWatch& watch, STrialCheckpoint::SBlocks* saved) {
    // Each slot holds a whole block; a smaller block at a layer's edge is packed at its slot's
    // start with a row stride of its own width.
    const size_t blockBytes = static_cast<size_t>(LAYER_BLOCK_SIZE) * LAYER_BLOCK_SIZE;
    saved->vnBlocks = watch.vnWritten;
    // One entry per block of the layer: its slot, or -1 for a block not saved, which RestoreBlocks
    // tests.
    saved->vnSlotOf.assign(watch.vbWritten.size(), -1);
    saved->vBytes.resize(saved->vnBlocks.size() * blockBytes);
    for (size_t slot = 0; slot < saved->vnBlocks.size(); slot++) {
        int block = saved->vnBlocks[slot];
        saved->vnSlotOf[static_cast<size_t>(block)] = static_cast<int>(slot);
        int x, y, w, h;
        GetLayerBlock(watch, block, &x, &y, &w, &h);
        unsigned char* to = &saved->vBytes[slot * blockBytes];
        for (int row = 0; row < h; row++) std::copy(watch.pLayer->line[y + row] + x, watch.pLayer->line[y + row] + x + w, to + row * w);
    }
}

// The layer as it was at the checkpoint: the blocks written since then that
// the trial had not written before it are the real layer's again, the
// blocks it had written get their saved bytes (written since or not: a
// reset in between put the real ones there). The watch is left flagging
// the saved blocks only.
static void RestoreBlocks(SLayerWatch* watch, const STrialCheckpoint::SBlocks& saved, BITMAP* real) {
    const size_t blockBytes = static_cast<size_t>(LAYER_BLOCK_SIZE) * LAYER_BLOCK_SIZE;
    for (int block : watch->vnWritten) {
        if (saved.vnSlotOf[static_cast<size_t>(block)] >= 0) continue;
        int x, y, w, h;
        GetLayerBlock(*watch, block, &x, &y, &w, &h);
        for (int row = 0; row < h; row++) std::copy(real->line[y + row] + x, real->line[y + row] + x + w, watch->pLayer->line[y + row] + x);
    }
    for (size_t slot = 0; slot < saved.vnBlocks.size(); slot++) {
        int x, y, w, h;
        GetLayerBlock(*watch, saved.vnBlocks[slot], &x, &y, &w, &h);
        const unsigned char* from = &saved.vBytes[slot * blockBytes];
        for (int row = 0; row < h; row++) std::copy(from + row * w, from + (row + 1) * w, watch->pLayer->line[y + row] + x);
    }
    ClearLayerWatch(watch);
    for (int block : saved.vnBlocks) FlagLayerBlock(watch, block);
}

void SaveCheckpoint(const STrialWorld& trials, STrialCheckpoint* checkpoint) {
    checkpoint->state = trials.state;
    SaveBlocks(trials.spaceWatch, &checkpoint->space);
    SaveBlocks(trials.subspaceWatch, &checkpoint->subspace);
}

void RestoreCheckpoint(STrialWorld* trials, const STrialCheckpoint& checkpoint) {
    trials->state = checkpoint.state;
    // Particles are not part of the checkpoint, so none survive a restore.
    trials->lParticles.clear();
    RestoreBlocks(&trials->spaceWatch, checkpoint.space, trials->pReal->pSpace);
    RestoreBlocks(&trials->subspaceWatch, checkpoint.subspace, trials->pReal->pSubspace);
}

void FreeTrialWorld(STrialWorld* trials) {
    StopLayerWatch(&trials->spaceWatch);
    StopLayerWatch(&trials->subspaceWatch);
    if (trials->pSpace) destroy_bitmap(trials->pSpace);
    if (trials->pSubspace) destroy_bitmap(trials->pSubspace);
    trials->pSpace = nullptr;
    trials->pSubspace = nullptr;
    trials->pReal = nullptr;
    // With -1 no game time matches, so the next BeginTrials copies the layers afresh.
    trials->nCopiedAt = -1;
    trials->state = STrialState();
    trials->lParticles.clear();
}
