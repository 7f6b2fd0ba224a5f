#include "app/network.h"

int InitNetwork() { return 0; }
void DeInitNetwork() {}
int StartServer(const char*) { return 0; }
int StartClient() { return 0; }
int Connect(const char*) { return 0; }
void DestroyHost() {}
int HandleNetwork(SPacket**, ENetPeer**) { return 0; }
void BroadcastPacket(SPacket*) {}
void SendPacket(ENetPeer*, SPacket*) {}
