// The messages of a network game, as bytes and back. A packet is one
// message: a type byte and its body. Everything a peer sends is checked
// here before anyone uses it; a packet that does not decode is a reason to
// drop the peer that sent it, never to trust part of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "replay/game_header.h"
#include "replay/turn_record.h"

// Bumped whenever a message changes, or the world checksum the peers compare
// each turn; peers of different numbers never play.
constexpr uint32_t NET_PROTOCOL_VERSION = 2;
constexpr int DEFAULT_NET_PORT = 27960;
constexpr int MAX_HUMAN_PLAYERS = 8;
// Longest name and chat line a peer may send (bytes of UTF-8).
constexpr size_t MAX_NET_NAME_BYTES = 40;
constexpr size_t MAX_NET_CHAT_BYTES = 200;
// What a joiner may send at most in one packet; the host's start message
// (mission included) may be far larger.
constexpr size_t MAX_JOINER_PACKET_BYTES = 4096;
constexpr size_t MAX_HOST_PACKET_BYTES = 32u << 20;

enum ENetMessageType : uint8_t {
    NETMSG_HELLO = 1,     // joiner -> host: who I am, which game and protocol
    NETMSG_REFUSE,        // host -> joiner: why you cannot join (its layout never changes)
    NETMSG_LOBBY,         // host -> joiners: the players so far
    NETMSG_START,         // host -> joiner: the game's header, with the joiner's planet as local
    NETMSG_ORDER,         // joiner -> host: my planet's order for a turn; I am ready
    NETMSG_TURN,          // host -> joiners: every planet's order and the seeds of a turn
    NETMSG_CHECKSUM,      // joiner -> host: the world after a turn
    NETMSG_CHAT,          // joiner -> host: a line I typed; host -> joiners: a line for the chat
    NETMSG_LEFT,          // host -> joiners: a planet's player left; a computer plays it on
    NETMSG_OUT_OF_STEP,   // host -> joiners: the worlds differ after a turn; the game stops
    NETMSG_END,           // host -> joiners: the game is over (reason in the text)
};

struct SLobbyPlayer {
    std::string sName;
    int nRace = 0;
};

// One decoded message; only the fields of its type are filled.
struct SNetMessage {
    ENetMessageType eType = NETMSG_HELLO;
    // HELLO
    uint32_t nProtocol = 0;
    std::string sGameVersion;
    std::string sName;
    int nRace = 0;
    // REFUSE, CHAT, END
    std::string sText;
    // LOBBY
    std::vector<SLobbyPlayer> vPlayers;
    // START
    SGameHeader header;
    // ORDER, CHECKSUM, OUT_OF_STEP: the turn they belong to
    uint32_t nTurn = 0;
    SPlanetOrder order;
    // TURN
    STurnRecord record;
    // CHECKSUM
    uint64_t nChecksum = 0;
    // LEFT
    int nPlanet = 0;
};

std::string EncodeMessage(const SNetMessage& message);

// What a decoder knows of the game: its planets once it has started (a turn
// is checked against their races), nothing before.
struct SNetDecodeContext {
    const std::vector<SRecordedPlanet>* pPlanets = nullptr;
};

// False with a one-line reason for anything malformed: an unknown type,
// a size, count or index out of range, a number that is not finite, text
// that is too long, bytes left over. A HELLO of another protocol decodes
// only up to its versions (nProtocol tells), since the rest may differ.
bool DecodeMessage(const std::string& bytes, const SNetDecodeContext& context, SNetMessage* message,
                   std::string* why);

// A name or chat line from a peer as the game shows it: well-formed UTF-8,
// control characters gone, cut to `maxBytes` on a character boundary,
// spaces trimmed at both ends.
std::string CleanPeerText(const std::string& text, size_t maxBytes);
