// RunGame: one game in a window. The state and its phase logic live in
// game_state, one frame's work in game_frame; this file adds set-up and
// tear-down, showing each frame and waiting for the next tick.
#include "game/session.h"

#include <allegro.h>

#include <ctime>
#include <memory>
#include <string>

#include "app/app_state.h"
#include "app/network.h"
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
#include "game/replay_check.h"
#include "input/input_functions.h"
#include "net/lockstep.h"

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
void StartRecording(SGameState* game, const SGameHeader& header, SReplayWriter* writer) {
    std::string why;
    const std::string path = NewReplayPath(REPLAY_FOLDER, header.mission.sPath, std::time(nullptr));
    if (writer->Open(path, header, WorldChecksum(game->action), &why)) {
        game->pRecorder = writer;
    } else {
        PutInChat(("This game is not recorded: " + why).c_str());
    }
}

void FinishRecording(SGameState* game, SReplayWriter* writer) {
    if (!writer->IsOpen()) return;
    std::string how = g_bQuit ? "window closed" : (game->bRestart ? "restart" : "quit");
    // A network game that ended by itself says how (out of step, host gone).
    if (game->pNet && game->pNet->eEnd != NET_GOING) how = game->pNet->sEndMessage;
    std::string why;
    writer->Finish(MakeReplayEnding(*game, writer->TurnsWritten(), how), &why);
    game->pRecorder = nullptr;
    PruneReplays(REPLAY_FOLDER, REPLAYS_KEPT);
}

// Host: the game is set up here, with the lobby's humans on the first
// planets, and each joiner gets its header. Joiner: the game is set up from
// the header the host sent (the mission from memory).
bool SetUpNetGame(SGameState* game, SNetSession* net, const SGameSetup& local, SGameHeader* header,
                  std::string* why) {
    // Peers keep hearing from us while the galaxy is built.
    NetKeepAliveDuring(net);
    bool built = false;
    if (net->eRole == NET_HOST) {
        SGameSetup setup = local;
        setup.nLocalPlayer = 0;
        setup.vHumans = NetHumans(*net);
        built = SetUpGame(game, setup, why);
        if (built) *header = MakeGameHeader(*game, setup);
        if (built && !NetStartGame(net, *header, why)) {
            TearDownGame(game);
            built = false;
        }
    } else {
        g_nPlayerNumber = net->start.nLocalPlayer;
        *header = net->start;
        built = SetUpRecordedGame(game, net->start, why);
        // The view starts on our own planet, as in a local game.
        if (built) CentreViewOnLocal(game, local.nScreenW, local.nScreenH);
    }
    NetKeepAliveDuring(nullptr);
    return built;
}

int RunNetGame(SNetSession* net, const SGameSetup& setup) {
    // A joiner plays by the host's settings; its own are kept for its next game.
    struct SRestore {
        int type; int points; float dmg; bool joiner;
        ~SRestore() {
            if (!joiner) return;
            g_nGameType = type;
            g_nMaxPoints = points;
            g_fDamageMultiplier = dmg;
        }
    } restore{g_nGameType, g_nMaxPoints, g_fDamageMultiplier, net->eRole == NET_JOIN};
    std::unique_ptr<SGameState> game(new SGameState());
    std::string why;
    SGameHeader header;
    if (!SetUpNetGame(game.get(), net, setup, &header, &why)) {
        DestroyHost();
        g_nPlayerNumber = 0;
        ShowMessageUntilDismissed("This network game cannot be played:", why);
        return 0;
    }
    game->pNet = net;
    // Each peer keeps its own replay of the game, as a local game does.
    SReplayWriter recorder;
    StartRecording(game.get(), header, &recorder);
    NetGameBegins(net, game.get());
    RunFrames(*game);
    FinishRecording(game.get(), &recorder);
    const ENetEnd end = net->eEnd;
    const std::string message = net->sEndMessage;
    TearDownGame(game.get());
    // Leaving by any way (Quit, Esc, closing the window) tells the others.
    DestroyHost();
    g_nPlayerNumber = 0;
    if (end != NET_GOING && end != NET_GAME_ENDED && !g_bQuit) ShowMessageUntilDismissed("The network game has ended:", message);
    return 0;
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
    if (SNetSession* net = GetNetSession()) return RunNetGame(net, setup);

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
    StartRecording(game.get(), MakeGameHeader(*game, setup), &recorder);
    RunFrames(*game);
    FinishRecording(game.get(), &recorder);
    int restart = game->bRestart;
    TearDownGame(game.get());
    return restart;
}
