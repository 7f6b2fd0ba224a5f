/*
 * Plays a whole network game with no window: the host or joiner setup connects and builds the
 * world, PlayTurns then runs one loop until the session ends, and PlayNetAutoGame records the
 * replay and collects scores. Each pass of the loop first handles network messages, then steps the
 * action phase or plans. While planning, the host runs computer players and starts turns through
 * lockstep, and a joiner decides its own planet once per phase. Every random draw is seeded from
 * the host's seed or the turn record's seeds, and a frame counter that waiting does not advance,
 * so every peer sees the same game.
 */
#include "net/net_autoplay.h"

#include <chrono>
#include <cstdlib>
#include <memory>

#include "ai/decisions.h"
#include "game/chat.h"
#include "game/game_state.h"
#include "game/replay_check.h"
#include "game/turn_trace.h"
#include "net/lockstep.h"
#include "replay/replay_file.h"
#include "replay/world_checksum.h"
#include "sim/invariants.h"

namespace {

// How long one wait for the network lasts before the loop looks again.
constexpr uint32_t kWaitSliceMs = 5;

using Clock = std::chrono::steady_clock;

// Fills both the result's message and the game's error with the same text, and returns false so
// that callers can write return Fail(...).
bool Fail(SNetAutoplayResult* result, const std::string& message) {
    result->sMessage = message;
    result->game.sError = message;
    return false;
}

bool WaitForPlayers(SNetSession* session, const SNetAutoplayOptions& options, SNetAutoplayResult* result) {
    const auto deadline = Clock::now() + std::chrono::seconds(options.nWaitSeconds);
    // Polls the lobby in 50 ms waits until enough humans, the host included, are connected; the
    // deadline is counted from the call.
    while (NetHumanCount(*session) < options.nPlayers) {
        if (Clock::now() > deadline)
            return Fail(result, std::to_string(NetHumanCount(*session)) + " of " + std::to_string(options.nPlayers) +
                                    " players came within " + std::to_string(options.nWaitSeconds) + " s");
        NetLobbyService(session, 50);
    }
    return true;
}

bool WaitForStart(SNetSession* session, const SNetAutoplayOptions& options, SNetAutoplayResult* result) {
    const auto deadline = Clock::now() + std::chrono::seconds(options.nWaitSeconds);
    while (!session->bStarted) {
        // The session can end before any start arrives (refused or host gone); its end kind is
        // kept so that PlayNetAutoGame does not replace it with a refusal.
        if (session->eEnd != NET_GOING) {
            result->eEnd = session->eEnd;
            return Fail(result, session->sEndMessage);
        }
        if (Clock::now() > deadline) return Fail(result, "the host did not start a game in time");
        NetLobbyService(session, 50);
    }
    return true;
}

bool HostSetUp(SNetSession* session, const SNetAutoplayOptions& options, SGameState* game, SGameHeader* header,
               SNetAutoplayResult* result) {
    std::string why;
    if (!NetHost(session, options.sBindHost, options.nPort, options.sName, options.nRace, &why))
        return Fail(result, why);
    if (!WaitForPlayers(session, options, result)) return false;
    g_nGameType = options.game.nGameType;
    g_nMaxPoints = options.game.nMaxScore;
    SGameSetup setup;
    setup.sMissionFile = options.game.sMissionFile;
    setup.nNumComputerPlayers = options.game.nBots;
    setup.vAILevels = options.game.vLevels;
    setup.bLocalIsAI = true;
    setup.nSeed = options.game.nSeed;
    setup.nLocalPlayer = 0;
    setup.vHumans = NetHumans(*session);
    // The world setup can take long; the session is set to keep its link serviced for that span
    // and is cleared right after, whether or not setup succeeded.
    NetKeepAliveDuring(session);
    const bool built = SetUpGame(game, setup, &why);
    NetKeepAliveDuring(nullptr);
    if (!built) return Fail(result, "cannot play " + options.game.sMissionFile + ": " + why);
    // Races apply to the first planets in order; extra entries, or planets beyond the list, are
    // left as set up. This happens before MakeGameHeader, so the header carries them.
    for (size_t i = 0; i < options.game.vRaces.size() && i < game->vPlanets.size(); i++) {
        game->vPlanets[i].nRace = options.game.vRaces[i];
    }
    *header = MakeGameHeader(*game, setup);
    if (!NetStartGame(session, *header, &why)) {
        // The world is already built, so it is torn down when the start message cannot be sent.
        TearDownGame(game);
        return Fail(result, why);
    }
    return true;
}

bool JoinerSetUp(SNetSession* session, const SNetAutoplayOptions& options, SGameState* game, SNetAutoplayResult* result) {
    std::string why;
    if (!NetJoin(session, options.sAddress, options.sName, options.nRace, &why)) return Fail(result, why);
    session->nProtocol = options.nProtocol;
    if (!WaitForStart(session, options, result)) return false;
    NetKeepAliveDuring(session);
    const bool built = SetUpRecordedGame(game, session->start, &why);
    NetKeepAliveDuring(nullptr);
    if (!built) {
        // A setup failure here is marked as broken, which PlayNetAutoGame keeps instead of
        // reporting a refusal.
        result->eEnd = NET_BROKEN;
        return Fail(result, "The host's game cannot be played here: " + why);
    }
    return true;
}

// The joiner's own planet decides as a computer player would. Its talk
// goes to the host like a typed line, so every peer hears it.
void JoinerDecides(SNetSession* session, SGameState* game) {
    SPlanet& local = game->vPlanets[game->nLocalPlayer];
    // Seeded from what the host drew, so that a game is repeatable.
    const uint32_t drawn = game->nTurnsStarted > 0 ? game->currentTurn.nActionSeed : session->start.nSetupSeed;
    // Each planet gets its own seed from the host's draw. For example, action seed 1000 and local
    // player 2 give 1003. Before the first turn the setup seed stands in for the action seed.
    game->nFrameSeed = drawn + 1 + static_cast<uint32_t>(game->nLocalPlayer);
    srand(game->nFrameSeed);
    const size_t before = g_sChatBuffer.size();
    if (!local.bDead) HandleAI(&local, &game->lNPCs, &game->vPlanets, game->pSubspace);
    const std::string prefix = local.sName + ": ";
    // Only lines the decision added are sent, with any leading "Name: " taken off. They are then
    // cut from the local buffer.
    for (size_t i = before; i < g_sChatBuffer.size(); i++) {
        const std::string& line = g_sChatBuffer[i];
        NetSay(session, game, line.compare(0, prefix.size(), prefix) == 0 ? line.substr(prefix.size()) : line);
    }
    g_sChatBuffer.resize(before);
    // A decision with no target still ends the planet's turn: the host
    // must not wait for it.
    local.bReady = true;
    game->bAIDone = true;
}

void CheckWorld(SGameState* game, SAutoplayResult* result) {
    std::string why;
    if (!CheckWorldInvariants(game->action, &why)) {
        // Every fault is counted, but only the first one's text is kept.
        if (result->nInvariantFaults++ == 0) result->sFirstFault = why;
    }
}

// One frame of the host's planning phase; false when the game ends here.
bool HostPlans(SNetSession* session, SGameState* game, const SNetAutoplayOptions& options, long* frames,
               SNetAutoplayResult* result) {
    SAutoplayResult& r = result->game;
    if (!game->bAIDone) {
        // The frame counter advances only when computer players run, so the seed sequence depends
        // on decisions made and not on time spent waiting.
        game->nFrameSeed = options.game.nSeed + static_cast<unsigned>((*frames)++);
        srand(game->nFrameSeed);
        RunComputerPlayers(game);
    }
    const bool decided = NetGameDecided(*game);
    // Ends on a decided game or on the turn limit, but not until every joiner has reported the
    // last turn's world, so that the final comparison still happens.
    if (decided || r.nTurns >= options.game.nTurns) {
        // The last turn's worlds are compared before anyone goes.
        if (!NetAllReported(*session, *game)) {
            NetGameService(session, game, kWaitSliceMs);
            return true;
        }
        game->bGameOver = decided;
        NetEndGame(session, decided ? "The game is over." : "The host's game reached its turn limit.");
        return false;
    }
    // Waiting for peers takes no frames: the same seed gives the same game
    // however long the network takes.
    game->nFrameSeed = options.game.nSeed + static_cast<unsigned>(*frames);
    srand(game->nFrameSeed);
    if (NetTryStartTurn(session, game)) {
        (*frames)++;
        return true;
    }
    // Nobody is awaited over the network, yet some living planet is not ready: nothing can make
    // progress, so the game ends as stalled.
    if (!NetWaitingForPeers(*session, *game) && !AllLivingReady(*game)) {
        r.bStalled = true;
        NetEndGame(session, "The game stalled: nobody left could act.");
        return false;
    }
    NetGameService(session, game, kWaitSliceMs);
    return true;
}

void PlayTurns(SNetSession* session, SGameState* game, const SNetAutoplayOptions& options,
               const std::function<void(const std::string&)>& onTurn, SNetAutoplayResult* result) {
    SAutoplayResult& r = result->game;
    long frames = 0;
    const bool host = session->eRole == NET_HOST;
    while (session->eEnd == NET_GOING) {
        NetGameService(session, game, 0);
        if (session->eEnd != NET_GOING) break;
        if (game->bActionPhase) {
            // The host seeds action frames from its own seed and a joiner from the turn record's
            // action seed, each plus the shared frame count.
            game->nFrameSeed = (host ? options.game.nSeed : game->currentTurn.nActionSeed) + static_cast<unsigned>(frames++);
            srand(game->nFrameSeed);
            const bool goesOn = StepActionPhase(game);
            CheckWorld(game, &r);
            if (!goesOn) {
                NetTurnFinished(session, game);
                r.nTurns++;
                // Called only once per turn, on the frame where StepActionPhase reports that the
                // phase has ended.
                onTurn(TurnTraceLine(*game, r.nTurns));
            }
            AgeParticles(game);
            continue;
        }
        if (host) {
            if (!HostPlans(session, game, options, &frames, result)) break;
            continue;
        }
        // bAIDone keeps the joiner to one decision per planning phase; JoinerDecides sets it.
        if (!game->bAIDone) JoinerDecides(session, game);
        if (!NetTryStartTurn(session, game)) NetGameService(session, game, kWaitSliceMs);
    }
    r.nFrames = frames;
    r.bGameOver = NetGameDecided(*game);
    game->bGameOver = r.bGameOver;
    result->eEnd = session->eEnd;
    result->sMessage = session->sEndMessage;
}

}  // namespace

bool NetGameDecided(const SGameState& game) {
    int living = 0;
    for (const SPlanet& p : game.vPlanets) {
        // Any planet at the score limit decides the game in every game type.
        if (p.nScore >= g_nMaxPoints) return true;
        living += p.bDead ? 0 : 1;
    }
    // Only when g_nGameType is 0 does survival decide. For example, three planets with two dead
    // give living 1, which is true.
    return g_nGameType == 0 && living <= 1;
}

bool PlayNetAutoGame(const SNetAutoplayOptions& options, const std::function<void(const std::string&)>& onTurn,
                     SNetAutoplayResult* result) {
    SNetSession session;
    // Four colour maps make the state a quarter of a megabyte: keep it off the stack.
    std::unique_ptr<SGameState> game(new SGameState());
    SGameHeader header;
    const bool ready = options.bHost ? HostSetUp(&session, options, game.get(), &header, result)
                                     : JoinerSetUp(&session, options, game.get(), result);
    if (!ready) {
        // An end kind already set by setup is kept. Otherwise the session's own end is used, or a
        // refusal if the session is still going.
        if (result->eEnd == NET_GOING) result->eEnd = session.eEnd == NET_GOING ? NET_REFUSED : session.eEnd;
        NetClose(&session);
        return false;
    }
    if (!options.bHost) header = session.start;

    SReplayWriter recorder;
    if (!options.game.sRecordFile.empty()) {
        std::string why;
        // The replay opens with the checksum of the world as set up. If it cannot be opened, the
        // game is still played and only sRecordError records why.
        if (recorder.Open(options.game.sRecordFile, header, WorldChecksum(game->action), &why)) {
            game->pRecorder = &recorder;
        } else {
            result->game.sRecordError = why;
        }
    }
    // pNet is set before NetGameBegins and the turn loop, which use the session through the game.
    game->pNet = &session;
    NetGameBegins(&session, game.get());
    PlayTurns(&session, game.get(), options, onTurn, result);
    NetClose(&session);

    SAutoplayResult& r = result->game;
    r.nWinner = GameWinner(*game);
    if (recorder.IsOpen()) {
        std::string how = game->bGameOver ? "game over" : (r.bStalled ? "stalled" : "turn limit");
        // A game ended by the network (host gone, out of step) is described by the session's
        // message instead.
        if (result->eEnd != NET_GAME_ENDED) how = result->sMessage;
        recorder.Finish(MakeReplayEnding(*game, recorder.TurnsWritten(), how), &r.sRecordError);
    }
    // Scores and names are copied before TearDownGame clears the planets.
    for (const SPlanet& p : game->vPlanets) {
        r.vScores.push_back(p.nScore);
        r.vNames.push_back(p.sName);
    }
    TearDownGame(game.get());
    return true;
}
