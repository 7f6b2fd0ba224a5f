// The ENet end of a network game: one host socket, its peers by number,
// and packets as plain bytes. Everything is reliable and in order on one
// channel; what the bytes mean is the lobby's and the lockstep's business.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct _ENetHost;
struct _ENetPeer;

enum ENetLinkEvent { LINK_NOTHING, LINK_CONNECTED, LINK_RECEIVED, LINK_DISCONNECTED };

struct SLinkEvent {
    ENetLinkEvent eKind = LINK_NOTHING;
    int nPeer = -1;
    std::string sBytes;  // LINK_RECEIVED
};

struct SNetLink {
    _ENetHost* pHost = nullptr;
    std::vector<_ENetPeer*> vPeers;  // by peer number; null once gone
    size_t nMaxIncoming = 0;         // packets larger than this drop their sender
    std::vector<SLinkEvent> vQueued; // events that arrived during LinkKeepAlive
};

// A peer that has not answered for this long is gone (closed, killed, cut off).
constexpr uint32_t NET_SILENCE_LIMIT_MS = 10000;
// ... except while a game is being set up: building a galaxy keeps a peer
// from answering for a while on a slow machine.
constexpr uint32_t NET_SETUP_SILENCE_LIMIT_MS = 60000;

// enet_initialize once per process (enet_deinitialize runs at exit); false
// with the reason when it fails.
bool NetLibraryUp(std::string* why);

// Splits "host" or "host:port" (the port defaults to `defaultPort`); false
// with a reason for an empty host or a port outside 1..65535.
bool ParseNetAddress(const std::string& text, int defaultPort, std::string* host, int* port, std::string* why);

// Listens on `port` of `bindHost` (empty: every interface of this machine)
// for up to `maxPeers` peers.
bool LinkListen(SNetLink* link, const std::string& bindHost, int port, int maxPeers, size_t maxIncoming,
                std::string* why);
// Starts connecting to host:port; LINK_CONNECTED (peer 0) or
// LINK_DISCONNECTED follows from LinkPoll.
bool LinkConnect(SNetLink* link, const std::string& host, int port, size_t maxIncoming, std::string* why);
// Waits up to `timeoutMs` for the next event (0: only what has arrived).
bool LinkPoll(SNetLink* link, SLinkEvent* event, uint32_t timeoutMs);
bool LinkSend(SNetLink* link, int peer, const std::string& bytes);
// Answers the peers (acknowledgements, pings) without handling anything:
// what arrives waits for the next LinkPoll. For long work in between.
void LinkKeepAlive(SNetLink* link);
// Ends a peer after what was sent to it has gone out.
void LinkDrop(SNetLink* link, int peer);
void LinkSetSilenceLimit(SNetLink* link, int peer, uint32_t ms);
bool LinkHasPeer(const SNetLink& link, int peer);
std::string LinkPeerAddress(const SNetLink& link, int peer);
// Sends what is queued, says goodbye to every peer (waiting up to
// `lingerMs` for them to hear it) and closes the socket.
void LinkClose(SNetLink* link, uint32_t lingerMs);
