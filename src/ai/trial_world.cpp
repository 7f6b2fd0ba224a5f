#include "ai/trial_world.h"

#include <allegro.h>

#include "front/sound.h"
#include "galaxy/random.h"
#include "game/chat.h"
#include "sim/action.h"

SSimGlobals SaveSimGlobals() {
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
    bool fresh = !trials->pSpace || !trials->pSubspace || trials->pReal != &real ||
                 trials->nCopiedAt != *real.pnGameTime;
    trials->pReal = &real;
    if (fresh) {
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
    trials->real = SaveSimGlobals();
    trials->param = real;
    BindWorld(trials->param, &trials->vPlanets, &trials->lWaves, &trials->lParticles, &trials->lBombs,
              &trials->lNPCs, trials->pSpace, trials->pSubspace, &trials->nGameTime);
    ResetTrial(trials);
}

static void PutBackLayer(SLayerWatch* watch, BITMAP* real) {
    CopyWrittenBlocks(*watch, real);
    ClearLayerWatch(watch);
}

void ResetTrial(STrialWorld* trials) {
    const ActionParam& real = *trials->pReal;
    trials->vPlanets = *real.pPlanets;
    trials->lWaves = *real.pWaves;
    trials->lBombs = *real.pBombs;
    trials->lNPCs = *real.pNPCs;
    // Flashes change nothing in the simulation: the trial keeps none.
    trials->lParticles.clear();
    trials->nGameTime = *real.pnGameTime;
    trials->nTurn = trials->real.nTurn;
    trials->nSeed = trials->real.nSeed;
    trials->nStartPoint = trials->real.nStartPoint;
    PutBackLayer(&trials->spaceWatch, real.pSpace);
    PutBackLayer(&trials->subspaceWatch, real.pSubspace);
}

bool PlayTrialFrames(STrialWorld* trials, int frames) {
    const SSimGlobals saved = SaveSimGlobals();
    turn = trials->nTurn;
    g_nSeed = trials->nSeed;
    g_nStartPoint = trials->nStartPoint;
    MuteSounds(true);
    MuteChat(true);
    bool goesOn = true;
    for (int i = 0; i < frames; i++) {
        goesOn = Action(trials->param);
        trials->lParticles.clear();
    }
    trials->lFramesPlayed += frames;
    MuteChat(false);
    MuteSounds(false);
    trials->nTurn = turn;
    trials->nSeed = g_nSeed;
    trials->nStartPoint = g_nStartPoint;
    RestoreSimGlobals(saved);
    return goesOn;
}

void FreeTrialWorld(STrialWorld* trials) {
    StopLayerWatch(&trials->spaceWatch);
    StopLayerWatch(&trials->subspaceWatch);
    if (trials->pSpace) destroy_bitmap(trials->pSpace);
    if (trials->pSubspace) destroy_bitmap(trials->pSubspace);
    trials->pSpace = nullptr;
    trials->pSubspace = nullptr;
    trials->pReal = nullptr;
    trials->nCopiedAt = -1;
    trials->vPlanets.clear();
    trials->lWaves.clear();
    trials->lBombs.clear();
    trials->lNPCs.clear();
    trials->lParticles.clear();
}
