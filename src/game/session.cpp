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
#include "game/chat.h"
#include "game/game_state.h"
#include "game/message_screen.h"
#include "replay/replay_file.h"
#include "replay/replay_folder.h"
#include "replay/world_checksum.h"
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

// Every game in the window records itself into replays/; a game that
// cannot be recorded is played all the same, and the chat says why.
void StartRecording(SGameState* game, const SGameSetup& setup, SReplayWriter* writer) {
    std::string why;
    const std::string path = NewReplayPath(REPLAY_FOLDER, setup.sMissionFile, std::time(nullptr));
    if (writer->Open(path, MakeGameHeader(*game, setup), WorldChecksum(game->action), &why)) {
        game->pRecorder = writer;
    } else {
        PutInChat(("This game is not recorded: " + why).c_str());
    }
}

void FinishRecording(SGameState* game, SReplayWriter* writer) {
    if (!writer->IsOpen()) return;
    const char* how = g_bQuit ? "window closed" : (game->bRestart ? "restart" : "quit");
    std::string why;
    writer->Finish(MakeReplayEnding(*game, writer->TurnsWritten(), how), &why);
    game->pRecorder = nullptr;
    PruneReplays(REPLAY_FOLDER, REPLAYS_KEPT);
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
        // A mission the menu let through but that cannot be built after all
        // (its files changed meanwhile).
        ShowMessageUntilDismissed("This mission cannot be played:", why);
        return 0;
    }
    SReplayWriter recorder;
    StartRecording(game.get(), setup, &recorder);
    RunFrames(*game);
    FinishRecording(game.get(), &recorder);
    int restart = game->bRestart;
    TearDownGame(game.get());
    return restart;
}
