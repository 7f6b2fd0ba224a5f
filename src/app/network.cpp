/*
 * Keeps the process's one network session and its last error text, and routes the menu's host,
 * join and leave calls to the session functions. StartServer and Connect close any open session
 * first. DestroyHost puts back a default session, whose role of NET_NONE every other call checks
 * before it acts.
 */
#include "app/network.h"

#include <string>

#include "app/settings.h"
#include "front/menu.h"

namespace {

SNetSession g_netSession;
std::string g_sNetError;

}  // namespace

int InitNetwork() { return NetLibraryUp(&g_sNetError) ? 1 : 0; }

void DeInitNetwork() { DestroyHost(); }

int StartServer(const char* address) {
    DestroyHost();
    std::string where = address ? address : "";
    // A port alone listens on every interface: friends elsewhere must reach it.
    if (where.find(':') == std::string::npos) where = "*:" + where;
    std::string bindHost;
    int port = 0;
    if (!ParseNetAddress(where, DEFAULT_NET_PORT, &bindHost, &port, &g_sNetError)) return 0;
    // The "*" that a bare port was given above reaches NetHost as an empty host.
    if (bindHost == "*") bindHost.clear();
    return NetHost(&g_netSession, bindHost, port, GetPlayerName(), g_nPlayerRace, &g_sNetError) ? 1 : 0;
}

int StartClient() { return 1; }

int Connect(const char* address) {
    DestroyHost();
    return NetJoin(&g_netSession, address ? address : "", GetPlayerName(), g_nPlayerRace, &g_sNetError) ? 1 : 0;
}

void DestroyHost() {
    if (g_netSession.eRole != NET_NONE) NetClose(&g_netSession);
    g_netSession = SNetSession();
}

int HandleNetwork(SPacket** packet, ENetPeer** peer) {
    if (packet) *packet = nullptr;
    if (peer) *peer = nullptr;
    if (g_netSession.eRole == NET_NONE) return 0;
    // Once the game has started the lobby is no longer serviced here, though the call still
    // returns 1.
    if (!g_netSession.bStarted) NetLobbyService(&g_netSession, 0);
    return 1;
}

void BroadcastPacket(SPacket* packet) {
    if (packet && g_netSession.eRole != NET_NONE) NetBroadcast(&g_netSession, packet->message);
}

void SendPacket(ENetPeer* peer, SPacket* packet) {
    if (!packet || !peer) return;
    const auto& peers = g_netSession.link.vPeers;
    // The peer is found by its position in the session's peer list, the index NetSend takes; a
    // peer not in the list is sent nothing.
    for (size_t i = 0; i < peers.size(); i++) {
        if (peers[i] == peer) NetSend(&g_netSession, static_cast<int>(i), packet->message);
    }
}

SNetSession* GetNetSession() { return g_netSession.eRole == NET_NONE ? nullptr : &g_netSession; }

const char* GetNetError() { return g_sNetError.c_str(); }
