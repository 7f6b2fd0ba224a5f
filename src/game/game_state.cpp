#include "game/game_state.h"

#include <cstdlib>

#include "ai/computer_player.h"
#include "ai/roster.h"
#include "front/sound.h"
#include "galaxy/galaxy.h"
#include "galaxy/random.h"
#include "game/chat.h"
#include "game/session.h"
#include "gfx/page.h"
#include "shared/assets.h"
#include "sim/action.h"
#include "sim/action_steps.h"

int g_nPlayerNumber = 0;

static const int kBrushRadii[NUM_BRUSHES] = {40, 50, 60, 70, 80};

static void PlacePlanets(SGameState* game, const SGameSetup& setup) {
    int n = static_cast<int>(game->vStartPoints.size());
    int first = rand() % n;
    for (int i = 0; i <= setup.nNumComputerPlayers; i++) {
        SPlanet planet;
        const SPoint& start = game->vStartPoints[(first + i) % n];
        planet.nX = start.nX;
        planet.nY = start.nY;
        if (i == game->nLocalPlayer) {
            planet.sName = setup.sPlayerName;
            planet.nRace = setup.nPlayerRace;
            planet.bAI = setup.bLocalIsAI;
        } else {
            planet.sName = GetAIName();
            planet.nRace = rand() % 3;
            planet.bAI = true;
        }
        planet.nAILevel = ClampAILevel(i < static_cast<int>(setup.vAILevels.size()) ? setup.vAILevels[i]
                                                                                      : setup.nAILevel);
        game->vPlanets.push_back(planet);
    }
}

bool SetUpGame(SGameState* game, const SGameSetup& setup, std::string* why) {
    game->nLocalPlayer = g_nPlayerNumber;
    ClearChat();
    // A restart must see a fresh roster, so the same names can come back.
    if (setup.nNumComputerPlayers > 0) InitAI();
    game->nViewMode = 0;
    game->bHideGrid = 0;
    game->bActionPhase = 0;
    turn = 0;
    srand(setup.nSeed);

    CreateSubSpaceMap(game->subspaceMap, 0.5f, 10, 100);
    CreateAdditionMap(game->additionMap, 128);
    CreateSubtractionMap(game->subtractionMap);
    CreateInverseMap(game->inverseMap);

    game->vPlanets.clear();
    game->lWaves.clear();
    game->lParticles.clear();
    game->lBombs.clear();
    game->lNPCs.clear();
    game->vStartPoints.clear();

    if (!LoadMission(setup.sMissionFile.c_str(), &game->vStartPoints, &game->pSpace, &game->pSubspace)) {
        if (why) *why = GetMissionError();
        TearDownGame(game);
        return false;
    }
    if (game->vStartPoints.empty()) {
        if (why) *why = "the mission has no start point";
        TearDownGame(game);
        return false;
    }
    // The planet array is never resized after this: the score table and the
    // action bundle keep pointers into it.
    game->vPlanets.reserve(setup.nNumComputerPlayers + 1);
    PlacePlanets(game, setup);

    game->bGameOver = false;
    const SPlanet& local = game->vPlanets[game->nLocalPlayer];
    game->nViewX = local.nX - setup.nScreenW / 2;
    game->nViewY = local.nY - setup.nScreenH / 2;
    game->nGameTime = 0;
    game->bEndSoundPlayed = false;
    game->bAIDone = false;
    DrawScores(&game->vPlanets, -1);
    game->bTyping = false;
    game->nChatScroll = 0;

    ActionParam& action = game->action;
    BindWorld(action, &game->vPlanets, &game->lWaves, &game->lParticles, &game->lBombs, &game->lNPCs, game->pSpace,
              game->pSubspace, &game->nGameTime);
    action.nLocalPlayer = game->nLocalPlayer;
    for (int i = 0; i < NUM_BRUSHES; i++) {
        action.pBrushes[i] = CreateAstroBrush(kBrushRadii[i], 127, 0, 2.0f);
    }
    return true;
}

void TearDownGame(SGameState* game) {
    for (STrialWorld& trials : game->trials) FreeTrialWorld(&trials);
    for (BITMAP*& brush : game->action.pBrushes) {
        if (brush) destroy_bitmap(brush);
        brush = nullptr;
    }
    if (game->pSpace) destroy_bitmap(game->pSpace);
    if (game->pSubspace) destroy_bitmap(game->pSubspace);
    game->pSpace = nullptr;
    game->pSubspace = nullptr;
    game->action.pSpace = nullptr;
    game->action.pSubspace = nullptr;
    game->vStartPoints.clear();
    game->lNPCs.clear();
    game->lBombs.clear();
    game->lParticles.clear();
    game->lWaves.clear();
    game->vPlanets.clear();
}

int CountLivingPlanets(const SGameState& game) {
    int living = 0;
    for (const SPlanet& p : game.vPlanets) living += p.bDead ? 0 : 1;
    return living;
}

bool AllLivingReady(const SGameState& game) {
    int living = 0;
    for (const SPlanet& p : game.vPlanets) {
        if (p.bDead) continue;
        living++;
        if (!p.bReady) return false;
    }
    return living > 0;
}

void StartActionPhase(SGameState* game) {
    for (SPlanet& p : game->vPlanets) p.bReady = false;
    g_nSeed = rand() % 20;
    g_nStartPoint = rand();
    game->bActionPhase = 1;
}

bool StepActionPhase(SGameState* game) {
    if (Action(game->action)) return true;
    PlaySound(GetSample(SND_ACTION_END), false);
    game->bActionPhase = 0;
    game->bAIDone = false;
    if (!game->bGameOver) VictoryTest(game);
    return false;
}

void RunComputerPlayers(SGameState* game) {
    for (size_t i = 0; i < game->vPlanets.size(); i++) {
        if (game->vPlanets[i].bAI) PlayComputerTurn(static_cast<int>(i), game->action, game->trials);
    }
    game->bAIDone = true;
}

void VictoryTest(SGameState* game) {
    game->bGameOver = true;
    for (size_t i = 0; i < game->vPlanets.size(); i++) {
        const SPlanet& p = game->vPlanets[i];
        if (g_nGameType == 0) {
            if (static_cast<int>(i) != game->nLocalPlayer && !p.bDead) game->bGameOver = false;
        } else {
            game->bGameOver = false;
        }
        if (p.nScore >= g_nMaxPoints) {
            game->bGameOver = true;
            break;
        }
    }
}

bool LocalPlayerWon(const SGameState& game) {
    const SPlanet& local = game.vPlanets[game.nLocalPlayer];
    if (g_nGameType == 0) return !local.bDead;
    return local.nScore >= g_nMaxPoints;
}

void AgeParticles(SGameState* game) {
    // The same ageing as the action frame's; the bundle points at our list.
    game->action.pParticles = &game->lParticles;
    AgeFlashes(game->action);
}

void ClampView(SGameState* game, int screenW, int screenH) {
    if (game->nViewX < 0) game->nViewX = 0;
    if (game->nViewY < 0) game->nViewY = 0;
    if (game->nViewX > WORLD_SIZE - screenW) game->nViewX = WORLD_SIZE - screenW;
    if (game->nViewY > WORLD_SIZE - screenH) game->nViewY = WORLD_SIZE - screenH;
}

void ClampChatScroll(SGameState* game) {
    int limit = static_cast<int>(g_sChatBuffer.size()) - game->nChatLines[g_nChatSize];
    if (game->nChatScroll > limit) game->nChatScroll = limit;
    if (game->nChatScroll < 0) game->nChatScroll = 0;
}
