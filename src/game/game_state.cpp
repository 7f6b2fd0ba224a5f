/*
 * Builds one game's state and moves it through planning and action turns. SetUpGame reads the
 * mission, places the planets, builds the colour maps and brushes, and points the action bundle at
 * the state's own lists; TearDownGame releases them again. A planning phase ends when every living
 * planet is ready: MakeTurnRecord captures the orders, seeds and talk, and StartActionPhase
 * applies a record whether this game, a replay or a host made it. StepActionPhase then runs each
 * action frame until Action finishes, and then records the checksum and runs VictoryTest. The
 * globals turn, g_nSeed, g_nStartPoint, g_sChatBuffer, g_nGameType and g_nMaxPoints are shared
 * with the simulation.
 */
#include "game/game_state.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "ai/computer_player.h"
#include "ai/roster.h"
#include "front/sound.h"
#include "galaxy/galaxy.h"
#include "galaxy/layer_pool.h"
#include "galaxy/random.h"
#include "game/chat.h"
#include "game/session.h"
#include "game/turn_trace.h"
#include "galaxy/mission_files.h"
#include "gfx/page.h"
#include "replay/replay_file.h"
#include "replay/world_checksum.h"
#include "shared/config_file.h"
#include "shared/version.h"
#include "shared/assets.h"
#include "sim/action.h"
#include "sim/action_steps.h"

// SetUpGame uses this as the local planet whenever setup.nLocalPlayer is negative.
int g_nPlayerNumber = 0;

// There is one radius per action brush; SetUpGame creates the brushes and TearDownGame destroys
// them.
static const int kBrushRadii[NUM_BRUSHES] = {40, 50, 60, 70, 80};

// Recorded planets are appended in their recorded order, so the planet indexes match the replay's
// or the host's.
static void PlaceRecordedPlanets(SGameState* game, const SGameSetup& setup) {
    for (const SRecordedPlanet& recorded : setup.vPlanets) game->vPlanets.push_back(PlanetFromRecord(recorded));
}

// With no vHumans, only the local planet is human. Otherwise the first vHumans.size() planets are:
// with 2 humans and 3 computers, planets 0 and 1 are human and planets 2 to 4 are computers.
static bool IsHuman(const SGameSetup& setup, int planet, int localPlayer) {
    if (setup.vHumans.empty()) return planet == localPlayer;
    return planet < static_cast<int>(setup.vHumans.size());
}

// Planets take consecutive start points from a random first one, wrapping around the list. For
// example, with 4 points, first = 3 and 5 planets, they take points 3, 0, 1, 2 and 3, so two
// planets share a point when there are more planets than points.
static void PlacePlanets(SGameState* game, const SGameSetup& setup) {
    int n = static_cast<int>(game->vStartPoints.size());
    int first = rand() % n;
    const int humans = setup.vHumans.empty() ? 1 : static_cast<int>(setup.vHumans.size());
    for (int i = 0; i < humans + setup.nNumComputerPlayers; i++) {
        SPlanet planet;
        const SPoint& start = game->vStartPoints[(first + i) % n];
        planet.nX = start.nX;
        planet.nY = start.nY;
        if (IsHuman(setup, i, game->nLocalPlayer)) {
            // Other humans draw nothing: a game of one human places its
            // planets exactly as before there were networked games.
            planet.sName = setup.vHumans.empty() ? setup.sPlayerName : setup.vHumans[i].sName;
            planet.nRace = setup.vHumans.empty() ? setup.nPlayerRace : setup.vHumans[i].nRace;
            // A human planet is only played by the computer when it is the local one and the setup
            // asks for it.
            planet.bAI = i == game->nLocalPlayer && setup.bLocalIsAI;
        } else {
            planet.sName = GetAIName();
            planet.nRace = rand() % 3;
            planet.bAI = true;
        }
        // A level in vAILevels overrides nAILevel only for the planets it reaches. For example,
        // with vAILevels {2} the first planet gets level 2 and all the others get nAILevel, each
        // clamped.
        planet.nAILevel = ClampAILevel(i < static_cast<int>(setup.vAILevels.size()) ? setup.vAILevels[i]
                                                                                      : setup.nAILevel);
        game->vPlanets.push_back(planet);
    }
}

bool SetUpGame(SGameState* game, const SGameSetup& setup, std::string* why) {
    game->nLocalPlayer = setup.nLocalPlayer >= 0 ? setup.nLocalPlayer : g_nPlayerNumber;
    ClearChat();
    // A restart must see a fresh roster, so the same names can come back.
    if (setup.nNumComputerPlayers > 0) InitAI();
    game->nViewMode = 0;
    game->bHideGrid = 0;
    game->bActionPhase = 0;
    turn = 0;
    // Every rand() draw after this, the planets' random start point and races included, follows
    // from setup.nSeed, so the same seed gives the same placement.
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

    // The mission is reset first, so a failed read never leaves the previous game's mission in
    // place.
    game->mission = SMissionFiles();
    if (setup.pMission) {
        game->mission = *setup.pMission;
    } else if (!ReadMissionFiles(setup.sMissionFile.c_str(), &game->mission, why)) {
        TearDownGame(game);
        return false;
    }
    // Every failure goes through TearDownGame, which releases any layers and brushes already made,
    // so the caller gets an empty state.
    if (!LoadMissionFrom(game->mission, &game->vStartPoints, &game->pSpace, &game->pSubspace)) {
        if (why) *why = GetMissionError();
        TearDownGame(game);
        return false;
    }
    // Loading leaves the mission's text as the current configuration.
    game->sMissionName = get_config_string(nullptr, "name", "");
    if (game->sMissionName.empty()) game->sMissionName = "Unnamed";
    if (game->vStartPoints.empty()) {
        if (why) *why = "the mission has no start point";
        TearDownGame(game);
        return false;
    }
    // The planet array is never resized after this: the score table and the
    // action bundle keep pointers into it.
    if (setup.vPlanets.empty()) {
        // This capacity matches the planets PlacePlanets adds: each computer player plus at least
        // one human.
        game->vPlanets.reserve(setup.nNumComputerPlayers + std::max<size_t>(1, setup.vHumans.size()));
        PlacePlanets(game, setup);
    } else {
        game->vPlanets.reserve(setup.vPlanets.size());
        PlaceRecordedPlanets(game, setup);
    }
    // Both a recorded planet list and setup.nLocalPlayer can name a planet that does not exist, so
    // the index is checked before anything uses it.
    if (game->nLocalPlayer < 0 || game->nLocalPlayer >= static_cast<int>(game->vPlanets.size())) {
        if (why) *why = "the local player has no planet";
        TearDownGame(game);
        return false;
    }
    game->nTurnsStarted = 0;
    game->nDecidedAtTurn = -1;
    game->vSaid.clear();
    game->currentTurn = STurnRecord();

    game->bGameOver = false;
    CentreViewOnLocal(game, setup.nScreenW, setup.nScreenH);
    game->nGameTime = 0;
    game->bEndSoundPlayed = false;
    game->bAIDone = false;
    DrawScores(&game->vPlanets, -1);
    game->bTyping = false;
    game->nChatScroll = 0;

    ActionParam& action = game->action;
    // The bundle takes pointers to this state's own lists, layers and clock, so the SGameState
    // must stay where it is while the bundle is in use.
    BindWorld(action, &game->vPlanets, &game->lWaves, &game->lParticles, &game->lBombs, &game->lNPCs, game->pSpace,
              game->pSubspace, &game->nGameTime);
    action.nLocalPlayer = game->nLocalPlayer;
    for (int i = 0; i < NUM_BRUSHES; i++) {
        action.pBrushes[i] = CreateAstroBrush(kBrushRadii[i], 127, 0, 2.0f);
    }
    return true;
}

// For example, a planet at (1000,800) on an 800x600 screen gives a view of (600,500). No clamping
// is done here.
void CentreViewOnLocal(SGameState* game, int w, int h) {
    const SPlanet& local = game->vPlanets[game->nLocalPlayer];
    game->nViewX = local.nX - w / 2;
    game->nViewY = local.nY - h / 2;
}

// Brush slots that were never made are null and are skipped. Each slot is then set to null, so a
// second teardown leaves it alone.
void TearDownGame(SGameState* game) {
    for (STrialWorld& trials : game->trials) FreeTrialWorld(&trials);
    for (BITMAP*& brush : game->action.pBrushes) {
        if (brush) destroy_bitmap(brush);
        brush = nullptr;
    }
    // Kept for the next game's load: a restart follows at once.
    ReleaseLayer(game->pSpace);
    ReleaseLayer(game->pSubspace);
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

// This returns false when no planet is alive, so a game in which every planet is dead never starts
// another turn.
bool AllLivingReady(const SGameState& game) {
    int living = 0;
    for (const SPlanet& p : game.vPlanets) {
        if (p.bDead) continue;
        living++;
        if (!p.bReady) return false;
    }
    return living > 0;
}

// The record's turn number counts from 1. nSequenceRow is drawn from 0 to 19 and nSequenceStart is
// an unbounded rand() draw, both from the generator that the frame seeded.
STurnRecord MakeTurnRecord(SGameState* game) {
    STurnRecord record;
    record.nTurn = game->nTurnsStarted + 1;
    record.nAISeed = game->nAISeed;
    record.nActionSeed = game->nFrameSeed;
    record.nSequenceRow = rand() % 20;
    record.nSequenceStart = rand();
    CaptureOrders(game->vPlanets, &record);
    // The swap moves the talk into the record and leaves vSaid empty for the next turn. The lines
    // are then capped in number and each one is cut to the byte limit.
    record.vChat.swap(game->vSaid);
    if (record.vChat.size() > MAX_CHAT_LINES_PER_TURN) record.vChat.resize(MAX_CHAT_LINES_PER_TURN);
    for (std::string& line : record.vChat) CutUtf8(&line, MAX_CHAT_LINE_BYTES);
    return record;
}

// Orders are applied by index, up to the shorter of the two lists. Every ready flag is cleared,
// and the globals are seeded from the record, so every machine that plays the record runs the same
// sequence.
void StartActionPhase(SGameState* game, const STurnRecord& record) {
    const size_t n = std::min(record.vOrders.size(), game->vPlanets.size());
    for (size_t i = 0; i < n; i++) ApplyOrder(record.vOrders[i], &game->vPlanets[i]);
    for (SPlanet& p : game->vPlanets) p.bReady = false;
    g_nSeed = record.nSequenceRow;
    g_nStartPoint = record.nSequenceStart;
    game->currentTurn = record;
    game->nTurnsStarted++;
    game->bActionPhase = 1;
}

void SayInGame(SGameState* game, const std::string& line) {
    PutInChat(line.c_str());
    game->vSaid.push_back(line);
}

SGameHeader MakeGameHeader(const SGameState& game, const SGameSetup& setup) {
    SGameHeader header;
    header.sGameVersion = GAME_VERSION;
    header.nCreated = static_cast<uint64_t>(std::time(nullptr));
    header.sMissionName = game.sMissionName;
    header.mission = game.mission;
    header.missionDigest = MissionDigest(game.mission);
    header.nGameType = g_nGameType;
    header.nMaxScore = g_nMaxPoints;
    header.fDamageMultiplier = g_fDamageMultiplier;
    header.nComputerPlayers = static_cast<int>(game.vPlanets.size()) - 1;
    header.nSetupSeed = setup.nSeed;
    header.nLocalPlayer = game.nLocalPlayer;
    for (const SPlanet& p : game.vPlanets) header.vPlanets.push_back(RecordPlanet(p));
    return header;
}

SReplayEnding MakeReplayEnding(const SGameState& game, uint32_t turnsRecorded, const std::string& how) {
    SReplayEnding ending;
    ending.nTurns = turnsRecorded;
    if (game.bGameOver) {
        // A game decided in a turn that was cut off counts as decided in the last one kept.
        const int kept = static_cast<int>(turnsRecorded);
        // For example, a game decided in turn 12 with only 10 turns recorded counts as decided in
        // turn 10. A game that is over but has no decided turn also counts as decided in turn 10.
        ending.nDecidedAtTurn = game.nDecidedAtTurn < 0 ? kept : std::min(game.nDecidedAtTurn, kept);
    }
    ending.nWinner = GameWinner(game);
    ending.bLocalWon = game.bGameOver && LocalPlayerWon(game);
    for (const SPlanet& p : game.vPlanets) ending.vScores.push_back(p.nScore);
    ending.sHow = how;
    return ending;
}

// This returns true while Action goes on. The checksum is only worked out when a recorder or a
// network session will use it.
bool StepActionPhase(SGameState* game) {
    if (Action(game->action)) return true;
    if (game->pRecorder || game->pNet) game->nTurnChecksum = WorldChecksum(game->action);
    if (game->pRecorder) game->pRecorder->AddTurn(game->currentTurn, game->nTurnChecksum);
    PlaySound(GetSample(SND_ACTION_END), false);
    game->bActionPhase = 0;
    // Clearing bAIDone lets the computer players decide again in the planning phase that starts
    // now.
    game->bAIDone = false;
    if (!game->bGameOver) VictoryTest(game);
    // Only the first turn in which the game is over is kept.
    if (game->bGameOver && game->nDecidedAtTurn < 0) game->nDecidedAtTurn = static_cast<int>(game->nTurnsStarted);
    return false;
}

// The frame seed is stored as nAISeed. Chat lines the computers add after `before` are copied into
// vSaid, so they go into the next turn record.
void RunComputerPlayers(SGameState* game) {
    game->nAISeed = game->nFrameSeed;
    const size_t before = g_sChatBuffer.size();
    for (size_t i = 0; i < game->vPlanets.size(); i++) {
        if (game->vPlanets[i].bAI) PlayComputerTurn(static_cast<int>(i), game->action, game->trials);
    }
    // Their talk goes into the record, to be heard again on playback.
    for (size_t i = before; i < g_sChatBuffer.size(); i++) game->vSaid.push_back(g_sChatBuffer[i]);
    game->bAIDone = true;
}

// In game type 0, the game is only over when every planet other than the local one is dead. In
// other types each loop pass clears bGameOver, so only the score test can end the game. In every
// type, any planet reaching g_nMaxPoints ends the game and stops the loop.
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
    // In game type 0, winning only means that the local planet is alive, so this is only a verdict
    // once bGameOver is set.
    if (g_nGameType == 0) return !local.bDead;
    return local.nScore >= g_nMaxPoints;
}

void AgeParticles(SGameState* game) {
    // The same ageing as the action frame's; the bundle points at our list.
    game->action.pParticles = &game->lParticles;
    AgeFlashes(game->action);
}

// The upper bounds are applied last, so they win when both bounds apply.
void ClampView(SGameState* game, int screenW, int screenH) {
    if (game->nViewX < 0) game->nViewX = 0;
    if (game->nViewY < 0) game->nViewY = 0;
    if (game->nViewX > WORLD_SIZE - screenW) game->nViewX = WORLD_SIZE - screenW;
    if (game->nViewY > WORLD_SIZE - screenH) game->nViewY = WORLD_SIZE - screenH;
}

void ClampChatScroll(SGameState* game) {
    // For example, with 25 buffered lines and 10 shown, the scroll is kept between 0 and 15. The
    // lower bound is applied last, so with fewer lines than the window can show, the scroll is 0.
    int limit = static_cast<int>(g_sChatBuffer.size()) - game->nChatLines[g_nChatSize];
    if (game->nChatScroll > limit) game->nChatScroll = limit;
    if (game->nChatScroll < 0) game->nChatScroll = 0;
}
