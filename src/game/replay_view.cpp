/*
 * Plays a recorded game in the window and reports where it stops matching the recording.
 * BeginReplayView saves the player's game-type, score-limit and damage globals before the recorded
 * game replaces them, and EndReplayView restores them. Each ReplayViewFrame handles keys, lets
 * Play call Advance, which starts turns through StartNextTurn, steps the action phase and passes
 * each finished turn to EndTurn for the checksum comparison, and then draws.
 */
#include "game/replay_view.h"

#include <allegro.h>

#include <cstdio>

#include "app/app_state.h"
#include "front/sound.h"
#include "galaxy/palette.h"
#include "game/chat.h"
#include "game/message_screen.h"
#include "game/panel.h"
#include "game/replay_check.h"
#include "gfx/page.h"
#include "input/input_functions.h"
#include "input/mouse.h"
#include "replay/world_checksum.h"
#include "shared/assets.h"

namespace {

// Action frames per display tick at each speed. The 0 of the last entry selects Play's time-budget
// mode, which runs whole turns, and makes EndTurn skip the pause between turns.
const int kFramesPerTick[REPLAY_SPEEDS] = {1, 2, 4, 8, 0};
const char* const kSpeedLabels[REPLAY_SPEEDS] = {"1x", "2x", "4x", "8x", "max"};
// As fast as possible still shows a picture now and then.
constexpr auto kMaxSpeedBudget = std::chrono::milliseconds(15);
// A short breath between turns at the normal speed, where the game had its planning phase.
constexpr int kPauseBetweenTurns = 25;

void Click() { PlaySound(GetSample(SND_CLICK), false); }

// The next turn's orders and seeds, and what was said before it.
void StartNextTurn(SReplayView& view) {
    STurnRecord record;
    std::string why;
    // NextTurn stores the checksum the world must have after this turn, for EndTurn to compare.
    // Zero means no turn is left; a negative value means the file cannot be read on, and its
    // reason goes to the chat.
    const int got = view.reader.NextTurn(&record, &view.nExpectedChecksum, &why);
    if (got <= 0) {
        view.bFinished = true;
        if (got < 0) PutInChat(("The replay ends here: " + why).c_str());
        return;
    }
    // Chat recorded before the turn appears before its action begins.
    for (const std::string& line : record.vChat) PutInChat(line.c_str());
    StartActionPhase(view.game.get(), record);
}

void EndTurn(SReplayView& view) {
    SGameState& game = *view.game;
    view.nTurnsPlayed++;
    // Only the first divergence is reported, because once nDivergedAt is set the checksum is not
    // worked out again. The pause leaves the player at that turn.
    if (view.nDivergedAt < 0 && WorldChecksum(game.action, view.reader.LayerHash()) != view.nExpectedChecksum) {
        view.nDivergedAt = static_cast<int>(game.currentTurn.nTurn);
        char line[120];
        std::snprintf(line, sizeof line, "The replay diverges at turn %d: from here on this is not the recorded game",
                      view.nDivergedAt);
        PutInChat(line);
        view.bPaused = true;
    }
    // The pause shrinks with speed by integer division: 25 frames at 1x, 12 at 2x, 6 at 4x and 3
    // at 8x.
    view.nPauseLeft = kFramesPerTick[view.nSpeed] == 0 ? 0 : kPauseBetweenTurns / kFramesPerTick[view.nSpeed];
}

// One action frame, or the start of the next turn once the pause is over.
void Advance(SReplayView& view, bool wholeTurn) {
    SGameState& game = *view.game;
    if (!game.bActionPhase) {
        if (view.bFinished) return;
        // A single-frame advance waits out the pause one frame per call; a whole-turn advance
        // skips it.
        if (!wholeTurn && view.nPauseLeft > 0) {
            view.nPauseLeft--;
            return;
        }
        StartNextTurn(view);
        // At the end of the file no action phase starts, so there is nothing to step.
        if (!game.bActionPhase) return;
    }
    // Steps one frame, or with wholeTurn every frame until the phase ends. EndTurn runs once, on
    // the step that ends the phase.
    do {
        if (!StepActionPhase(&game)) {
            EndTurn(view);
            break;
        }
    } while (wholeTurn);
    // As in the windowless replay check, the local planet's death ends the game.
    if (game.vPlanets[game.nLocalPlayer].bDead) game.bGameOver = true;
}

void Play(SReplayView& view) {
    const int frames = kFramesPerTick[view.nSpeed];
    if (frames > 0) {
        // The loop stops early when EndTurn pauses on a divergence.
        for (int i = 0; i < frames && !view.bPaused; i++) Advance(view, false);
        return;
    }
    // At max speed, whole turns run until the budget is spent, so a frame is still drawn.
    const auto until = std::chrono::steady_clock::now() + kMaxSpeedBudget;
    while (!view.bPaused && !view.bFinished && std::chrono::steady_clock::now() < until) Advance(view, true);
}

void HandleReplayKeys(SReplayView& view) {
    SGameState& game = *view.game;
    HandleViewKeys(game, !view.bPaused);
    if (IsKeyJustPressed(KEY_SPACE)) {
        Click();
        view.bPaused = !view.bPaused;
    }
    // Right steps a whole turn, and only while paused.
    if (view.bPaused && IsKeyJustPressed(KEY_RIGHT)) Advance(view, true);
    if ((IsKeyJustPressed(KEY_EQUALS) || IsKeyJustPressed(KEY_PLUS_PAD)) && view.nSpeed + 1 < REPLAY_SPEEDS) {
        Click();
        view.nSpeed++;
    }
    if ((IsKeyJustPressed(KEY_MINUS) || IsKeyJustPressed(KEY_MINUS_PAD)) && view.nSpeed > 0) {
        Click();
        view.nSpeed--;
    }
    if (IsKeyJustPressed(KEY_TAB)) {
        Click();
        // Tab cycles through every planet index, dead ones included, wrapping to 0.
        view.nWatched = (view.nWatched + 1) % static_cast<int>(game.vPlanets.size());
    }
}

void DrawStatus(const SReplayView& view, BITMAP* page, int W, int H) {
    const SGameState& game = *view.game;
    char text[160];
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    rectfill(page, 0, 16, W, 31, COL_PANEL);
    solid_mode();
    std::string name = game.vPlanets[view.nWatched].sName;
    // A name over 24 characters is cut to 24, followed by "...".
    if (name.size() > 24) name = name.substr(0, 24) + "...";
    std::snprintf(text, sizeof text, "Replay - watching %s (Tab)", name.c_str());
    textout_ex(page, font, text, 2, 20, COL_TEXT, -1);
    textout_right_ex(page, font, "Space pause  Right step  +/- speed  Esc back", W - 2, 20, COL_TEXT, -1);

    const uint32_t total = view.reader.Ending().nTurns;
    // A turn that is playing already counts: after 3 finished turns the strip shows turn 4.
    const int shown = game.bActionPhase ? view.nTurnsPlayed + 1 : view.nTurnsPlayed;
    std::snprintf(text, sizeof text, "Turn %d of %u  %s", shown, total,
                  view.bPaused ? "Paused" : kSpeedLabels[view.nSpeed]);
    textout_centre_ex(page, font, text, W / 2, H - 22, COL_TEXT, -1);
    // The end box waits until the last action phase is over. A winner index outside the planet
    // list falls back to the recorded text of how the game ended.
    if (view.bFinished && !game.bActionPhase) {
        const int cx = W / 2, cy = H / 2;
        drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
        rectfill(page, cx - 170, cy - 15, cx + 170, cy + 25, COL_PANEL);
        solid_mode();
        const SReplayEnding& end = view.reader.Ending();
        if (end.nWinner >= 0 && end.nWinner < static_cast<int>(game.vPlanets.size()))
            std::snprintf(text, sizeof text, "End of the replay: %s won", game.vPlanets[end.nWinner].sName.c_str());
        else
            std::snprintf(text, sizeof text, "End of the replay (%s)", end.sHow.c_str());
        textout_centre_ex(page, font, text, cx, cy - 8, COL_TEXT, -1);
        textout_centre_ex(page, font, "Press Esc to go back", cx, cy + 8, COL_TEXT, -1);
    }
}

}  // namespace

// An out-of-range speed gets the 1x label.
const char* ReplaySpeedLabel(int speed) { return kSpeedLabels[speed < 0 || speed >= REPLAY_SPEEDS ? 0 : speed]; }

bool BeginReplayView(SReplayView* view, const std::string& file, std::string* why) {
    if (!view->reader.Open(file, why)) return false;
    // These are saved before SetUpRecordedGame overwrites them with the recording's settings.
    view->nSavedGameType = g_nGameType;
    view->nSavedMaxPoints = g_nMaxPoints;
    view->fSavedDamage = g_fDamageMultiplier;
    view->game.reset(new SGameState());
    if (!SetUpRecordedGame(view->game.get(), view->reader.Header(), why)) {
        EndReplayView(view);
        return false;
    }
    SGameState& game = *view->game;
    CentreViewOnLocal(&game, GetScreenW(), GetScreenH());
    view->nWatched = game.nLocalPlayer;
    view->sMissionName = view->reader.Header().sMissionName;
    // The set-up world is checked before any turn, so a mismatch is reported as turn 0.
    if (WorldChecksum(game.action, view->reader.LayerHash()) != view->reader.InitialChecksum()) {
        view->nDivergedAt = 0;
        PutInChat("The replay diverges at its start: this is not the recorded game");
    }
    return true;
}

EFrameResult ReplayViewFrame(SReplayView& view) {
    SGameState& game = *view.game;
    // Esc is checked first, so no other key acts in the frame that leaves.
    if (IsKeyJustPressed(KEY_ESC)) {
        Click();
        return FRAME_LEAVE;
    }
    HandleReplayKeys(view);
    ClampView(&game, GetScreenW(), GetScreenH());
    if (!view.bPaused) Play(view);

    BITMAP* page = GetDrawPage();
    const int W = GetScreenW(), H = GetScreenH();
    DrawGameWorld(game);
    // Holding F1 replaces the chat with the help.
    if (!IsKeyDown(KEY_F1)) DrawChat(game.nChatLines[g_nChatSize], 0);
    DrawGUI(&game.vPlanets[view.nWatched], game.nGameTime, CountLivingPlanets(game) - 1);
    DrawStatus(view, page, W, H);
    DrawMouse();
    if (IsKeyDown(KEY_F1)) DrawHelp(&game.vPlanets[view.nWatched], game.nViewX, game.nViewY);
    if (IsKeyDown(KEY_F10)) DrawScores(&game.vPlanets, view.nWatched);
    // Particles age once per displayed frame, whether paused or not.
    AgeParticles(&game);
    return FRAME_CONTINUE;
}

void EndReplayView(SReplayView* view) {
    if (view->game) TearDownGame(view->game.get());
    view->game.reset();
    g_nGameType = view->nSavedGameType;
    g_nMaxPoints = view->nSavedMaxPoints;
    g_fDamageMultiplier = view->fSavedDamage;
}

void RunReplay(const std::string& file) {
    // The key or click that chose the replay is not new in its first frame.
    ShowPage();
    UpdateInput();
    SReplayView view;
    std::string why;
    if (!BeginReplayView(&view, file, &why)) {
        ShowMessageUntilDismissed("This replay cannot be played:", why);
        return;
    }
    while (!g_bQuit) {
        // The tick is read before the frame's work, so WaitForNextTick waits only for what is left
        // of it.
        const int startTick = g_nTime.load();
        if (ReplayViewFrame(view) == FRAME_LEAVE) break;
        ShowPage();
        UpdatePalettes();
        UpdateInput();
        UpdateSound(view.game->nViewX, view.game->nViewY);
        WaitForNextTick(startTick);
    }
    EndReplayView(&view);
}
