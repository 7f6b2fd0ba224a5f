/*
 * Runs the set-up screen's network lobby on the session that GetNetSession returns. The Begin
 * calls check their input and open a host or a connection. ServiceNetLobby is polled each frame to
 * pump HandleNetwork and turn session changes into one status line. The query functions decide
 * what Start may do. Every action overwrites a single file-local status string, which DrawNetLobby
 * draws centred near the top.
 */
#include "front/net_lobby.h"

#include <allegro.h>

#include <cstdlib>

#include "app/network.h"
#include "app/settings.h"
#include "front/menu.h"
#include "gfx/page.h"
#include "shared/config_file.h"

namespace {

enum { LOBBY_TEXT_COLOUR = 100, LOBBY_NAME_COLOUR = 112, LOBBY_STATUS_COLOUR = 120 };

std::string g_sStatus;

}  // namespace

void SetNetStatus(const std::string& line) { g_sStatus = line; }

bool IsHosting() {
    const SNetSession* s = GetNetSession();
    return s && s->eRole == NET_HOST;
}

bool IsJoining() {
    const SNetSession* s = GetNetSession();
    return s && s->eRole == NET_JOIN;
}

// The end check rejects text like "80x", and 1..65535 is the valid port range. The port is stored
// in g_nNetPort before StartServer runs, so a failed start still keeps it.
void BeginHosting(const std::string& portText) {
    char* end = nullptr;
    const long port = std::strtol(portText.c_str(), &end, 10);
    if (portText.empty() || *end != '\0' || port < 1 || port > 65535) {
        SetNetStatus("The port must be a number from 1 to 65535.");
        return;
    }
    g_nNetPort = static_cast<int>(port);
    if (!StartServer(std::to_string(port).c_str())) {
        SetNetStatus(std::string("Cannot host: ") + GetNetError());
        return;
    }
    SetNetStatus("Hosting on port " + std::to_string(port) + ": players join this computer's address.");
}

void BeginJoining(const std::string& address) {
    if (!Connect(address.c_str())) {
        SetNetStatus(std::string("Cannot join: ") + GetNetError());
        return;
    }
    SetNetStatus("Joining " + GetNetSession()->sAddress + "...");
}

void StopNetLobby() {
    // The status is cleared only while a session exists, so an earlier failure message stays when
    // nothing is open.
    if (GetNetSession()) SetNetStatus("");
    DestroyHost();
}

void ServiceNetLobby() {
    SNetSession* s = GetNetSession();
    if (!s) return;
    // The host's status changes only when HandleNetwork appended a log line during this frame.
    const size_t before = s->vLog.size();
    HandleNetwork(nullptr, nullptr);
    if (s->eEnd != NET_GOING) {
        SetNetStatus(s->sEndMessage);
        DestroyHost();
        return;
    }
    // For a joiner, vPlayers[0] is named as the game's host.
    if (s->eRole == NET_JOIN && s->bConnected && s->vPlayers.size() > 1)
        SetNetStatus("In " + s->vPlayers[0].sName + "'s game: the host starts it.");
    else if (s->eRole == NET_HOST && s->vLog.size() != before)
        SetNetStatus(s->vLog.back());
}

bool NetGameStarting() {
    const SNetSession* s = GetNetSession();
    return s && s->eRole == NET_JOIN && s->bStarted;
}

std::string NetStartProblem(int missionStartPoints) {
    const SNetSession* s = GetNetSession();
    if (!s) return std::string();
    if (s->eRole == NET_JOIN) return "The host starts the game.";
    const int humans = NetHumanCount(*s);
    if (humans < 2) return "Waiting for players: at least one must join (Stop to play alone).";
    if (humans > missionStartPoints)
        return "This mission has room for " + std::to_string(missionStartPoints) + " players.";
    return std::string();
}

int ComputerPlayersBesideHumans(int wanted, int missionStartPoints) {
    const SNetSession* s = GetNetSession();
    if (!s) return wanted;
    const int room = missionStartPoints - NetHumanCount(*s);
    // Example: wanted 3, 4 start points and 2 humans give 2; with 5 humans, room is -1 and the
    // result is 0.
    return wanted < room ? wanted : (room > 0 ? room : 0);
}

const char* HostButtonLabel() { return IsHosting() ? "Stop" : "Host"; }
const char* JoinButtonLabel() { return IsJoining() ? "Leave" : "Join"; }

void DrawNetLobby(int x, int y) {
    BITMAP* page = GetDrawPage();
    const SNetSession* s = GetNetSession();
    if (s && (s->eRole == NET_HOST || s->bConnected)) {
        textprintf_ex(page, font, x, y, LOBBY_TEXT_COLOUR, -1, "Players: %d of %d", NetHumanCount(*s),
                      MAX_HUMAN_PLAYERS);
        y += 12;
        for (const SNetPlayer& p : s->vPlayers) {
            // A name is the player's own text: drawn as text, never as a format,
            // and cut short of the race beside it.
            std::string name = p.sName;
            // Names over 19 bytes are cut to 18 and marked with "~", ending before the race column
            // at x+170.
            if (name.size() > 19) {
                CutUtf8(&name, 18);
                name += "~";
            }
            textout_ex(page, font, name.c_str(), x + 10, y, LOBBY_NAME_COLOUR, -1);
            textout_ex(page, font, RACE_NAMES[p.nRace % 3], x + 170, y, LOBBY_TEXT_COLOUR, -1);
            y += 11;
        }
    }
    // Above the mission strip, where the set-up screen has room at any size.
    if (!g_sStatus.empty()) textout_centre_ex(page, font, g_sStatus.c_str(), GetScreenW() / 2, 24, LOBBY_STATUS_COLOUR, -1);
}
