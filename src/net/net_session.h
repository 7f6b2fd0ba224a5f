// One network game's connections, from the lobby to the end: who is in it,
// in which role, and how it ended. The host listens and keeps the list of
// humans (itself first: their order is the planets' order); a joiner talks
// to the host alone. The lockstep (lockstep.h) works on the same record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/net_link.h"
#include "net/net_message.h"
#include "replay/game_header.h"
#include "replay/turn_record.h"

enum ENetRole { NET_NONE, NET_HOST, NET_JOIN };

// How a network game (or the attempt to join one) ended, for this peer.
enum ENetEnd {
    NET_GOING,        // still on
    NET_REFUSED,      // the host would not take us, or we could not reach it
    NET_HOST_GONE,    // the host closed, was killed or went silent
    NET_OUT_OF_STEP,  // the worlds differ: the game stopped
    NET_GAME_ENDED,   // the host ended the game as it should
    NET_BROKEN,       // the host sent something malformed
};

struct SNetPlayer {
    std::string sName;
    int nRace = 0;
    int nPeer = -1;       // the host's link number of this human; -1 for the host itself
    bool bGone = false;   // left during the game: a computer plays the planet
    // Host, during the game: the order received for the coming turn,
    // applied when the host is in that turn's planning phase.
    bool bHaveOrder = false;
    SPlanetOrder order;
    bool bSetUp = false;         // has reported its world after set-up (turn 0)
    uint32_t nChecksumTurn = 0;  // the last turn this peer sent a checksum for
    uint64_t nChecksum = 0;
    // Chat allowance: lines that may still be sent now, refilled with time.
    double fChatTokens = 0;
    uint32_t nChatClock = 0;
};

struct SNetSession {
    ENetRole eRole = NET_NONE;
    SNetLink link;
    std::vector<SNetPlayer> vPlayers;  // humans in planet order (host: itself first)
    std::vector<int> vGreeting;        // host: peers connected, not yet greeted
    bool bStarted = false;             // the game has begun (host sent, joiner got START)
    std::string sAddress;              // joiner: where it connects to
    bool bConnected = false;           // joiner: the host answered
    SGameHeader start;                 // joiner: the game as the host started it
    std::vector<SRecordedPlanet> vGamePlanets;  // what turns are checked against
    std::vector<STurnRecord> vTurns;   // joiner: turns received, not yet started
    uint64_t nInitialChecksum = 0;     // host: the world after set-up
    std::vector<uint64_t> vOwnChecksums;  // host: the world after each turn (index turn - 1)
    size_t nSaidSent = 0;              // host: lines of the game's vSaid already sent out
    uint32_t nOrderSentFor = 0;        // joiner: the turn whose order went to the host
    uint32_t nProtocol = NET_PROTOCOL_VERSION;  // joiner: what its greeting claims (tests claim others)
    ENetEnd eEnd = NET_GOING;
    std::string sEndMessage;           // for the player, when eEnd is not NET_GOING
    std::vector<std::string> vLog;     // what happened, newest last (the lobby shows it)
};

// Opens a lobby on port (of bindHost, empty for every interface) with the
// host's own name and race as its first player.
bool NetHost(SNetSession* session, const std::string& bindHost, int port, const std::string& name, int race,
             std::string* why);
// Starts joining the game at "host" or "host:port".
bool NetJoin(SNetSession* session, const std::string& address, const std::string& name, int race, std::string* why);
// The lobby's work until the game starts: greetings, refusals, the list of
// players, a joiner's start. Waits up to waitMs for the first event.
void NetLobbyService(SNetSession* session, uint32_t waitMs);
// Host: a joiner's HELLO, refused with a reason it can show (another
// version, a game full or started) or taken into the list of players.
void NetGreet(SNetSession* session, int peer, const SNetMessage& hello);
// Host: how many humans are in, itself included.
int NetHumanCount(const SNetSession& session);
// Host: the humans as a game's set-up places them (SGameSetup::vHumans).
std::vector<SRecordedPlanet> NetHumans(const SNetSession& session);
// Host: sends every joiner the game's header, each with its own planet as
// the local one. The header's planets start with the humans in list order.
bool NetStartGame(SNetSession* session, const SGameHeader& header, std::string* why);
// Host: the game is over for everyone (reason shown to the joiners).
void NetEndGame(SNetSession* session, const std::string& reason);
// Leaves: says goodbye to every peer and closes the socket.
void NetClose(SNetSession* session);

// While a game is set up (a galaxy is built), the session keeps answering
// its peers from the loading screen; null stops it.
void NetKeepAliveDuring(SNetSession* session);

// For the player and the log: one line of what happened.
void NetLog(SNetSession* session, const std::string& line);
// Host: drops a peer that broke the rules, with the reason in the log.
void NetDropPeer(SNetSession* session, int peer, const std::string& reason);
int NetPlayerOfPeer(const SNetSession& session, int peer);
bool NetSend(SNetSession* session, int peer, const SNetMessage& message);
void NetBroadcast(SNetSession* session, const SNetMessage& message);
// Ends this peer's part of the game with a message for the player.
void NetFinish(SNetSession* session, ENetEnd end, const std::string& message);
