/*
 * Wraps ENet as numbered peers over one reliable channel. Peers get indexes into vPeers, stored
 * plus one in ENet's per-peer data so that null marks an unnumbered or forgotten connection.
 * Service turns ENet events into SLinkEvents; LinkPoll first returns events that LinkKeepAlive
 * queued while the caller was busy. Dropping or closing clears both the vector slot and the peer's
 * data, so a later disconnect event for that peer is skipped.
 */
#include "net/net_link.h"

#include <enet/enet.h>

#include <cerrno>
#include <cstdlib>

namespace {

constexpr size_t kChannels = 1;

int PeerNumber(ENetPeer* peer) {
    // Numbers are kept off by one in the peer's data, so that null means none.
    return static_cast<int>(reinterpret_cast<intptr_t>(peer->data)) - 1;
}

void Forget(SNetLink* link, int peer) {
    // Clears the slot but keeps the vector's size, so other peers keep their numbers.
    if (peer >= 0 && peer < static_cast<int>(link->vPeers.size())) link->vPeers[peer] = nullptr;
}

int Remember(SNetLink* link, ENetPeer* peer) {
    link->vPeers.push_back(peer);
    const int number = static_cast<int>(link->vPeers.size()) - 1;
    // Numbers are never reused: each new connection is appended.
    peer->data = reinterpret_cast<void*>(static_cast<intptr_t>(number + 1));
    // Silence for this long is a peer gone, whatever ENet's own guess; an
    // address where nobody answers is given up as soon.
    enet_peer_timeout(peer, 0, NET_SILENCE_LIMIT_MS, NET_SILENCE_LIMIT_MS);
    return number;
}

bool CreateHost(SNetLink* link, const ENetAddress* address, int maxPeers, size_t maxIncoming, std::string* why) {
    link->pHost = enet_host_create(address, static_cast<size_t>(maxPeers), kChannels, 0, 0);
    if (!link->pHost) {
        if (why) *why = address ? "the port is in use or cannot be opened" : "no network socket could be opened";
        return false;
    }
    // Datagrams that are not ENet's own (noise, a scan) fail the checksum
    // and are dropped before anything reads them.
    link->pHost->checksum = enet_crc32;
    link->nMaxIncoming = maxIncoming;
    link->pHost->maximumPacketSize = maxIncoming;
    // Queued unread data may reach twice one packet's limit.
    link->pHost->maximumWaitingData = maxIncoming * 2;
    return true;
}

}  // namespace

bool NetLibraryUp(std::string* why) {
    static bool up = false;
    // Starts ENet once per process; a failed start is retried on the next call. It is shut down at
    // exit.
    if (up) return true;
    if (enet_initialize() != 0) {
        if (why) *why = "the network library could not start";
        return false;
    }
    up = true;
    std::atexit(enet_deinitialize);
    return true;
}

bool ParseNetAddress(const std::string& text, int defaultPort, std::string* host, int* port, std::string* why) {
    std::string name = text;
    *port = defaultPort;
    // The last colon splits host from port. For example, "box:2500" gives "box" and 2500, and
    // "box" alone keeps defaultPort.
    const size_t colon = text.rfind(':');
    if (colon != std::string::npos) {
        name = text.substr(0, colon);
        const std::string digits = text.substr(colon + 1);
        char* end = nullptr;
        errno = 0;
        long value = std::strtol(digits.c_str(), &end, 10);
        // Rejects an empty port, trailing characters, overflow, and anything outside 1 to 65535.
        if (digits.empty() || *end != '\0' || errno == ERANGE || value < 1 || value > 65535) {
            if (why) *why = "the port must be a number from 1 to 65535";
            return false;
        }
        *port = static_cast<int>(value);
    }
    size_t first = name.find_first_not_of(' ');
    size_t last = name.find_last_not_of(' ');
    // Only spaces are trimmed; a name of spaces alone counts as no address.
    name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
    if (name.empty()) {
        if (why) *why = "no address to connect to";
        return false;
    }
    *host = name;
    return true;
}

bool LinkListen(SNetLink* link, const std::string& bindHost, int port, int maxPeers, size_t maxIncoming,
                std::string* why) {
    if (!NetLibraryUp(why)) return false;
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = static_cast<enet_uint16>(port);
    if (!bindHost.empty() && enet_address_set_host(&address, bindHost.c_str()) != 0) {
        if (why) *why = "cannot find the address " + bindHost;
        return false;
    }
    if (!CreateHost(link, &address, maxPeers, maxIncoming, why)) {
        // CreateHost has already written its reason into why, and this prefixes the port to it.
        if (why) *why = "cannot open port " + std::to_string(port) + ": " + *why;
        return false;
    }
    return true;
}

bool LinkConnect(SNetLink* link, const std::string& host, int port, size_t maxIncoming, std::string* why) {
    if (!NetLibraryUp(why)) return false;
    ENetAddress address;
    if (enet_address_set_host(&address, host.c_str()) != 0) {
        if (why) *why = "cannot find the address " + host;
        return false;
    }
    address.port = static_cast<enet_uint16>(port);
    // A joiner's host has room for one peer and binds no fixed address.
    if (!CreateHost(link, nullptr, 1, maxIncoming, why)) return false;
    ENetPeer* peer = enet_host_connect(link->pHost, &address, kChannels, 0);
    if (!peer) {
        if (why) *why = "cannot start connecting to " + host;
        // The host just created is destroyed so that the link is left unopened.
        enet_host_destroy(link->pHost);
        link->pHost = nullptr;
        return false;
    }
    // The joiner's peer is numbered now, 0, so its later connect event reuses that number.
    Remember(link, peer);
    return true;
}

namespace {

bool Service(SNetLink* link, SLinkEvent* event, uint32_t timeoutMs) {
    *event = SLinkEvent();
    if (!link->pHost) return false;
    ENetEvent e;
    const int got = enet_host_service(link->pHost, &e, timeoutMs);
    // Zero means nothing arrived within the timeout, and a negative result is an ENet error; both
    // count as no event.
    if (got <= 0) return false;
    switch (e.type) {
        case ENET_EVENT_TYPE_CONNECT:
            event->eKind = LINK_CONNECTED;
            // A joiner's own connection was numbered when it was started.
            event->nPeer = e.peer->data ? PeerNumber(e.peer) : Remember(link, e.peer);
            // Until the game is set up on both sides (lockstep's NetGameBegins).
            enet_peer_timeout(e.peer, 0, NET_SETUP_SILENCE_LIMIT_MS, NET_SETUP_SILENCE_LIMIT_MS);
            return true;
        case ENET_EVENT_TYPE_RECEIVE:
            event->nPeer = PeerNumber(e.peer);
            event->eKind = LINK_RECEIVED;
            event->sBytes.assign(reinterpret_cast<const char*>(e.packet->data), e.packet->dataLength);
            // The bytes were copied into the event, so the packet is freed here.
            enet_packet_destroy(e.packet);
            return true;
        case ENET_EVENT_TYPE_DISCONNECT:
            event->eKind = LINK_DISCONNECTED;
            event->nPeer = e.peer->data ? PeerNumber(e.peer) : -1;
            Forget(link, event->nPeer);
            e.peer->data = nullptr;
            // A connection that never got a number is nobody's business.
            return event->nPeer >= 0 || Service(link, event, 0);
        case ENET_EVENT_TYPE_NONE:
            break;
    }
    return false;
}

}  // namespace

bool LinkPoll(SNetLink* link, SLinkEvent* event, uint32_t timeoutMs) {
    // Queued events come out oldest first, ahead of anything new from the network.
    if (!link->vQueued.empty()) {
        *event = link->vQueued.front();
        link->vQueued.erase(link->vQueued.begin());
        return true;
    }
    return Service(link, event, timeoutMs);
}

void LinkKeepAlive(SNetLink* link) {
    SLinkEvent event;
    while (Service(link, &event, 0)) link->vQueued.push_back(event);
}

void LinkSetSilenceLimit(SNetLink* link, int peer, uint32_t ms) {
    if (LinkHasPeer(*link, peer)) enet_peer_timeout(link->vPeers[peer], 0, ms, ms);
}

bool LinkHasPeer(const SNetLink& link, int peer) {
    return peer >= 0 && peer < static_cast<int>(link.vPeers.size()) && link.vPeers[peer] != nullptr;
}

bool LinkSend(SNetLink* link, int peer, const std::string& bytes) {
    if (!LinkHasPeer(*link, peer)) return false;
    // The host's own limit bounds what its peers may send it; its large
    // start message goes out past it.
    const size_t limit = link->pHost->maximumPacketSize;
    // ENet refuses to send a packet larger than the host's maximumPacketSize, so the limit is
    // raised for this one packet and restored after.
    if (bytes.size() > limit) link->pHost->maximumPacketSize = bytes.size();
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    const bool sent = packet && enet_peer_send(link->vPeers[peer], 0, packet) == 0;
    // A packet ENet did not accept is still ours to free.
    if (packet && !sent) enet_packet_destroy(packet);
    link->pHost->maximumPacketSize = limit;
    return sent;
}

void LinkDrop(SNetLink* link, int peer) {
    if (!LinkHasPeer(*link, peer)) return;
    ENetPeer* p = link->vPeers[peer];
    // ENet disconnects once queued packets have gone out. The number is forgotten at once, so that
    // peer's disconnect event is skipped.
    enet_peer_disconnect_later(p, 0);
    Forget(link, peer);
    p->data = nullptr;
}

std::string LinkPeerAddress(const SNetLink& link, int peer) {
    if (!LinkHasPeer(link, peer)) return "?";
    char ip[64];
    if (enet_address_get_host_ip(&link.vPeers[peer]->address, ip, sizeof ip) != 0) return "?";
    return std::string(ip) + ":" + std::to_string(link.vPeers[peer]->address.port);
}

void LinkClose(SNetLink* link, uint32_t lingerMs) {
    if (!link->pHost) return;
    bool anyone = false;
    for (ENetPeer*& peer : link->vPeers) {
        if (!peer) continue;
        enet_peer_disconnect_later(peer, 0);
        peer->data = nullptr;
        peer = nullptr;
        anyone = true;
    }
    // Dropped peers may still be saying goodbye too.
    const auto anyConnected = [link] {
        for (size_t i = 0; i < link->pHost->peerCount; i++) {
            if (link->pHost->peers[i].state != ENET_PEER_STATE_DISCONNECTED) return true;
        }
        return false;
    };
    anyone = anyone || anyConnected();
    enet_host_flush(link->pHost);
    const enet_uint32 until = enet_time_get() + lingerMs;
    ENetEvent e;
    // Services for up to lingerMs so that goodbyes and queued packets get out; received packets
    // are freed unread.
    while (anyone && enet_time_get() < until) {
        const int got = enet_host_service(link->pHost, &e, 10);
        if (got < 0) break;
        if (got > 0 && e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
        anyone = anyConnected();
    }
    enet_host_destroy(link->pHost);
    link->pHost = nullptr;
    // Queued events are discarded as well, so nothing is returned after closing.
    link->vPeers.clear();
    link->vQueued.clear();
}
