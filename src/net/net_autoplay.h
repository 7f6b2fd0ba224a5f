// Network games with no window: each process plays its own planet with the
// computer player's decisions, and those orders travel over the network
// exactly as a human's do. The host places everything, runs its other
// planets' computer players and ends the game; a joiner plays the host's
// game from the records it receives.
#pragma once

#include <functional>
#include <string>

#include "game/autoplay.h"
#include "game/game_state.h"
#include "net/net_session.h"

struct SNetAutoplayOptions {
    bool bHost = false;
    // Host: the game as a local autoplay sets it up (mission, bots, game
    // type, score limit, turns, seed, races), and where and for how many.
    // Both: game.sRecordFile, a replay of the game as this peer saw it.
    SAutoplayOptions game;
    std::string sBindHost;  // empty: every interface
    int nPort = DEFAULT_NET_PORT;
    int nPlayers = 2;       // humans, the host included
    // Joiner: "host" or "host:port".
    std::string sAddress;
    std::string sName;
    int nRace = 0;
    int nWaitSeconds = 120;      // for the players to come, or for the host to start
    uint32_t nProtocol = NET_PROTOCOL_VERSION;  // what a joiner claims (tests claim others)
};

struct SNetAutoplayResult {
    SAutoplayResult game;
    ENetEnd eEnd = NET_GOING;
    std::string sMessage;  // how it ended, for the player
};

// False when no game was played (could not host, join or set up: see
// sMessage). A game that ends early (host gone, out of step) is played:
// eEnd says how.
bool PlayNetAutoGame(const SNetAutoplayOptions& options, const std::function<void(const std::string&)>& onTurn,
                     SNetAutoplayResult* result);

// Whether a network game is over for every peer alike: in Deathmatch when
// at most one planet lives or one has reached the score limit, in Bounty
// when one has.
bool NetGameDecided(const SGameState& game);
