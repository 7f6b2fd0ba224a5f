// The network part of the set-up screen: "Host" opens a lobby on a port,
// "Join" connects to an address, and the screen lists the players in the
// lobby and says what happened (who joined, why a join failed).
#pragma once

#include <string>

// What the set-up screen's edit box is editing.
enum EMenuEditTarget { EDIT_NAME = 0, EDIT_PORT, EDIT_ADDRESS };

// After the port box was confirmed: opens the lobby, or says why not.
void BeginHosting(const std::string& portText);
// After the address box was confirmed.
void BeginJoining(const std::string& address);
// Closes a lobby, hosted or joined (Stop, Leave, Back).
void StopNetLobby();
bool IsHosting();
bool IsJoining();
// Once per menu frame: the lobby's messages; a lobby that ended (refused,
// host gone) is closed and its reason shown.
void ServiceNetLobby();
// A joiner's lobby whose host has started the game.
bool NetGameStarting();
// Why the host cannot start yet ("" when it can): too few players, or more
// humans than the mission's start points.
std::string NetStartProblem(int missionStartPoints);
// Computer players that fit beside the lobby's humans.
int ComputerPlayersBesideHumans(int wanted, int missionStartPoints);
void SetNetStatus(const std::string& line);
const char* HostButtonLabel();
const char* JoinButtonLabel();
// The list of players and the status line, from (x, y) downwards.
void DrawNetLobby(int x, int y);
