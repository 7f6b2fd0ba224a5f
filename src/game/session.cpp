// RunGame: one game in a window. The state and its phase logic live in
// game_state, one frame's work in game_frame; this file adds set-up and
// tear-down, showing each frame and waiting for the next tick.
#include "game/session.h"

#include <allegro.h>

#include <ctime>
#include <memory>
#include <string>

#include "app/app_state.h"
#include "app/settings.h"
#include "front/menu.h"
#include "front/sound.h"
#include "galaxy/palette.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "gfx/page.h"
#include "input/input_functions.h"

namespace {

void RunFrames(SGameState& game) {
    while (!g_bQuit) {
        int startTick = g_nTime.load();
        if (GameFrame(game) == FRAME_LEAVE) return;
        ShowPage();
        UpdatePalettes();
        UpdateInput();
        UpdateSound(game.nViewX, game.nViewY);
        WaitForNextTick(startTick);
    }
}

// A mission the menu let through but that cannot be built after all (its
// files changed meanwhile): say so until Esc, Enter or a click (or ten
// seconds), then back to the menu.
void ShowSetUpFailure(const std::string& why) {
    int shownSince = g_nTime.load();
    while (!g_bQuit) {
        int startTick = g_nTime.load();
        BITMAP* page = GetDrawPage();
        int cx = GetScreenW() / 2;
        int cy = GetScreenH() / 2;
        textout_centre_ex(page, font, "This mission cannot be played:", cx, cy - 12, COL_TEXT, -1);
        textout_centre_ex(page, font, why.c_str(), cx, cy + 4, COL_TEXT, -1);
        textout_centre_ex(page, font, "Press Esc or click to return to the menu", cx, cy + 28, COL_PROGRESS_TEXT, -1);
        ShowPage();
        UpdateInput();
        if (IsKeyJustPressed(KEY_ESC) || IsKeyJustPressed(KEY_ENTER) || IsMKeyJustPressed(0) || g_nTime.load() - shownSince > 50 * 10) break;
        WaitForNextTick(startTick);
    }
}

}  // namespace

int RunGame(SMissionProfile* profile) {
    SGameSetup setup;
    setup.sMissionFile = profile->sMissionFile;
    setup.nNumComputerPlayers = profile->nNumComputerPlayers;
    setup.sPlayerName = GetPlayerName();
    setup.nPlayerRace = g_nPlayerRace;
    setup.nAILevel = g_nAILevel;
    setup.nSeed = static_cast<unsigned>(time(nullptr));
    setup.nScreenW = GetScreenW();
    setup.nScreenH = GetScreenH();

    // The click that started the game is no longer "just pressed" in its first frame.
    ShowPage();
    UpdateInput();
    LayOutGameButtons(setup.nScreenW, setup.nScreenH);

    // Four colour maps are a quarter of a megabyte: the state lives on the heap.
    std::unique_ptr<SGameState> game(new SGameState());
    std::string why;
    if (!SetUpGame(game.get(), setup, &why)) {
        ShowSetUpFailure(why);
        return 0;
    }
    RunFrames(*game);
    int restart = game->bRestart;
    TearDownGame(game.get());
    return restart;
}
