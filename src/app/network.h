// The door to network play (src/net/): one network game per process, from
// the lobby of the set-up screen to the end of the game. Start-up and
// shutdown bring the library up and down; the menu hosts or joins through
// here, and the game session reaches the lockstep through GetNetSession.
#pragma once

#include "net/net_session.h"

typedef struct _ENetPeer ENetPeer;

// A message on its way to or from a peer.
struct SPacket {
    SNetMessage message;
};

// 1 when the network library is up.
int InitNetwork();
void DeInitNetwork();
// Opens a lobby on "port" or "address:port" for the player's name and race;
// 1 on success, else 0 with the reason in GetNetError().
int StartServer(const char* address);
// Joining needs no socket of its own before Connect: always 1.
int StartClient();
// Starts joining the game at "host" or "host:port"; 1, or 0 with a reason.
int Connect(const char* address);
// Leaves the network game (the lobby or the game) and closes the socket.
void DestroyHost();
// Services the lobby; 1 while a network game (or lobby) is open. The
// messages themselves are handled by the lobby and the lockstep, so
// `packet` and `peer` are left null.
int HandleNetwork(SPacket** packet, ENetPeer** peer);
void BroadcastPacket(SPacket* packet);
void SendPacket(ENetPeer* peer, SPacket* packet);

// The open network game, or null when the game is local.
SNetSession* GetNetSession();
const char* GetNetError();
