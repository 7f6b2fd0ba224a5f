// The interface of a networked game. Every operation does nothing: all games
// are local, and the local player is always player 0.
#pragma once

struct SPacket;
struct ENetPeer;

int InitNetwork();
void DeInitNetwork();
int StartServer(const char* address);
int StartClient();
int Connect(const char* address);
void DestroyHost();
int HandleNetwork(SPacket** packet, ENetPeer** peer);
void BroadcastPacket(SPacket* packet);
void SendPacket(ENetPeer* peer, SPacket* packet);
