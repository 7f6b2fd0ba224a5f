/*
 * Runs the lobby of a network game over an SNetLink, for both roles. The host keeps each newly
 * connected peer in vGreeting until its HELLO arrives. It then either refuses the peer with a
 * REFUSE before dropping it, or adds it to vPlayers and sends everyone the new list; NetStartGame
 * later sends each joiner its own START. A joiner sends HELLO as soon as the link connects and
 * then takes LOBBY, START, REFUSE or END from the host. NetLobbyService drives both sides until
 * the game starts or the session ends, and NetFinish keeps only the first way it ended.
 */
#include "net/net_session.h"

#include <algorithm>
#include <cstdio>

#include "gfx/page.h"
#include "shared/version.h"

namespace {

// How long leaving waits for the peers to hear the goodbye.
constexpr uint32_t kLingerMs = 1000;

// With protocol 2 this reads "Starmatter <gameVersion> (network protocol 2)", the same shape for
// both sides of a refusal.
std::string Versions(const std::string& gameVersion, uint32_t protocol) {
    return "Starmatter " + gameVersion + " (network protocol " + std::to_string(protocol) + ")";
}

// Two humans of one name would be told apart by nobody: the later one
// gets a number.
std::string UniqueName(const SNetSession& session, const std::string& wanted) {
    // An empty name becomes "Player", and numbering always builds on the wanted name: with "Bob"
    // and "Bob (2)" taken, a third Bob becomes "Bob (3)". The loop ends because the players are
    // finitely many.
    const std::string base = wanted.empty() ? "Player" : wanted;
    std::string name = base;
    for (int n = 2;; n++) {
        bool taken = false;
        for (const SNetPlayer& p : session.vPlayers) taken = taken || p.sName == name;
        if (!taken) return name;
        name = base + " (" + std::to_string(n) + ")";
    }
}

void SendLobby(SNetSession* session) {
    SNetMessage lobby;
    lobby.eType = NETMSG_LOBBY;
    // The host's own entry is in vPlayers, so the list the joiners get starts with the host.
    for (const SNetPlayer& p : session->vPlayers) lobby.vPlayers.push_back({p.sName, p.nRace});
    NetBroadcast(session, lobby);
}

// The REFUSE is queued before LinkDrop, which ends the peer only after what was sent to it has
// gone out, so the joiner can show the reason.
void Refuse(SNetSession* session, int peer, const std::string& text, const std::string& logLine) {
    SNetMessage refuse;
    refuse.eType = NETMSG_REFUSE;
    refuse.sText = text;
    NetSend(session, peer, refuse);
    NetLog(session, logLine);
    LinkDrop(&session->link, peer);
}

void RemoveGreeting(SNetSession* session, int peer) {
    auto& g = session->vGreeting;
    g.erase(std::remove(g.begin(), g.end(), peer), g.end());
}

}  // namespace

// The peer leaves vGreeting whatever the outcome. Versions are checked first, so a peer of another
// version hears about the version even when the game is full or started. The count includes the
// host, so at most MAX_HUMAN_PLAYERS - 1 joiners get in.
void NetGreet(SNetSession* session, int peer, const SNetMessage& hello) {
    RemoveGreeting(session, peer);
    const std::string address = LinkPeerAddress(session->link, peer);
    if (hello.nProtocol != NET_PROTOCOL_VERSION || hello.sGameVersion != GAME_VERSION) {
        const std::string theirs = Versions(hello.sGameVersion, hello.nProtocol);
        const std::string ours = Versions(GAME_VERSION, NET_PROTOCOL_VERSION);
        Refuse(session, peer,
               "The host runs " + ours + " and you run " + theirs + ": both sides need the same version.",
               "Refused " + address + ": it runs " + theirs + ", this game is " + ours);
        return;
    }
    if (session->bStarted) {
        Refuse(session, peer, "The game has already started.", "Refused " + address + ": the game has started");
        return;
    }
    if (NetHumanCount(*session) >= MAX_HUMAN_PLAYERS) {
        Refuse(session, peer, "The game is full (" + std::to_string(MAX_HUMAN_PLAYERS) + " players).",
               "Refused " + address + ": the game is full");
        return;
    }
    SNetPlayer player;
    // DecodeMessage has already cleaned the name; UniqueName only adds a number when the name is
    // taken.
    player.sName = UniqueName(*session, hello.sName);
    player.nRace = hello.nRace;
    player.nPeer = peer;
    session->vPlayers.push_back(player);
    NetLog(session, player.sName + " joined from " + address);
    SendLobby(session);
}

namespace {

// The lobby decodes with an empty context, so TURN and LEFT fail to decode here, and any decoding
// failure drops the peer.
void HostLobbyEvent(SNetSession* session, const SLinkEvent& e) {
    if (e.eKind == LINK_CONNECTED) {
        session->vGreeting.push_back(e.nPeer);
        return;
    }
    const int player = NetPlayerOfPeer(*session, e.nPeer);
    if (e.eKind == LINK_DISCONNECTED) {
        RemoveGreeting(session, e.nPeer);
        // Index 0 is the host and never matches a peer, so player > 0 means a joiner in the list.
        if (player > 0) {
            NetLog(session, session->vPlayers[player].sName + " left");
            session->vPlayers.erase(session->vPlayers.begin() + player);
            SendLobby(session);
        }
        return;
    }
    SNetMessage m;
    std::string why;
    if (!DecodeMessage(e.sBytes, SNetDecodeContext(), &m, &why)) {
        NetDropPeer(session, e.nPeer, why);
    } else if (m.eType == NETMSG_HELLO && player < 0) {
        NetGreet(session, e.nPeer, m);
        return;
    } else {
        NetDropPeer(session, e.nPeer, "a message out of place in the lobby");
    }
    // A dropped peer leaves the list at once, without waiting for its disconnection, and the
    // others get the shorter list.
    RemoveGreeting(session, e.nPeer);
    if (player > 0) {
        session->vPlayers.erase(session->vPlayers.begin() + player);
        SendLobby(session);
    }
}

// Planet 0 is the host's, so a joiner's own planet must be at index 1 or later, inside the
// header's planets and played by a human.
bool CheckStart(const SGameHeader& h, std::string* why) {
    const int local = h.nLocalPlayer;
    if (local < 1 || local >= static_cast<int>(h.vPlanets.size()) || h.vPlanets[local].bAI) {
        *why = "a game start that gives us no planet of our own";
        return false;
    }
    return true;
}

void JoinerLobbyEvent(SNetSession* session, const SLinkEvent& e) {
    if (e.eKind == LINK_CONNECTED) {
        // Marks that the host answered, so a later disconnection means the host left rather than
        // could not be reached.
        session->bConnected = true;
        SNetMessage hello;
        hello.eType = NETMSG_HELLO;
        hello.nProtocol = session->nProtocol;
        hello.sGameVersion = GAME_VERSION;
        // The name may be empty, because NetJoin keeps an empty cleaned name; the host's
        // UniqueName then calls this joiner "Player".
        hello.sName = session->vPlayers.empty() ? "Player" : session->vPlayers[0].sName;
        hello.nRace = session->vPlayers.empty() ? 0 : session->vPlayers[0].nRace;
        NetSend(session, 0, hello);
        return;
    }
    if (e.eKind == LINK_DISCONNECTED) {
        if (!session->bConnected) {
            NetFinish(session, NET_REFUSED, "Cannot reach a game at " + session->sAddress + ".");
        } else {
            NetFinish(session, NET_HOST_GONE, "The host closed the game.");
        }
        return;
    }
    SNetMessage m;
    std::string why;
    if (!DecodeMessage(e.sBytes, SNetDecodeContext(), &m, &why)) {
        NetFinish(session, NET_BROKEN, "The host sent a damaged message: " + why + ".");
        return;
    }
    switch (m.eType) {
        case NETMSG_REFUSE:
            NetFinish(session, NET_REFUSED, "The host refused to let you join: " + m.sText);
            return;
        case NETMSG_LOBBY:
            // The host's list replaces the joiner's own entry entirely; from here vPlayers mirrors
            // the host's, with the host first.
            session->vPlayers.clear();
            for (const SLobbyPlayer& p : m.vPlayers) {
                SNetPlayer player;
                player.sName = p.sName;
                player.nRace = p.nRace;
                session->vPlayers.push_back(player);
            }
            return;
        case NETMSG_START:
            if (!CheckStart(m.header, &why)) {
                NetFinish(session, NET_BROKEN, "The host sent a damaged message: " + why + ".");
                return;
            }
            // Setting bStarted ends NetLobbyService's loop, so events after START are left on the
            // link for whatever polls it next.
            session->start = m.header;
            session->vGamePlanets = m.header.vPlanets;
            session->bStarted = true;
            return;
        case NETMSG_END:
            NetFinish(session, NET_HOST_GONE, m.sText.empty() ? "The host closed the game." : m.sText);
            return;
        default:
            NetFinish(session, NET_BROKEN, "The host sent a message out of place in the lobby.");
            return;
    }
}

}  // namespace

namespace {

// The one session the progress hook answers for; null when none is set.
SNetSession* g_pKeptAlive = nullptr;

void KeepAlive() {
    if (g_pKeptAlive) LinkKeepAlive(&g_pKeptAlive->link);
}

}  // namespace

// Setting a session installs KeepAlive as the progress hook, and null removes it, so the pointer
// and the hook change together; the session must stay alive while it is set.
void NetKeepAliveDuring(SNetSession* session) {
    g_pKeptAlive = session;
    SetProgressHook(session ? KeepAlive : nullptr);
}

void NetLog(SNetSession* session, const std::string& line) {
    // The reason a peer was dropped is worth keeping beyond the screen.
    std::fprintf(stderr, "starmatter: network: %s\n", line.c_str());
    // Keeps at most 50 lines: the oldest is erased when a 51st arrives.
    session->vLog.push_back(line);
    if (session->vLog.size() > 50) session->vLog.erase(session->vLog.begin());
}

void NetFinish(SNetSession* session, ENetEnd end, const std::string& message) {
    // Only the first ending counts, so a later call (a disconnection after a REFUSE, say) cannot
    // replace the reason already given.
    if (session->eEnd != NET_GOING) return;
    session->eEnd = end;
    session->sEndMessage = message;
    NetLog(session, message);
}

int NetPlayerOfPeer(const SNetSession& session, int peer) {
    // The host's own entry has nPeer -1, so a negative peer gets -1 before the search instead of
    // matching the host.
    if (peer < 0) return -1;
    for (size_t i = 0; i < session.vPlayers.size(); i++) {
        if (session.vPlayers[i].nPeer == peer) return static_cast<int>(i);
    }
    return -1;
}

bool NetSend(SNetSession* session, int peer, const SNetMessage& message) {
    return LinkSend(&session->link, peer, EncodeMessage(message));
}

void NetBroadcast(SNetSession* session, const SNetMessage& message) {
    // Encoded once for all; the host's own entry (peer -1) and players marked gone are skipped.
    const std::string bytes = EncodeMessage(message);
    for (const SNetPlayer& p : session->vPlayers) {
        if (p.nPeer >= 0 && !p.bGone) LinkSend(&session->link, p.nPeer, bytes);
    }
}

void NetDropPeer(SNetSession* session, int peer, const std::string& reason) {
    const int player = NetPlayerOfPeer(*session, peer);
    // A player is named with its address; a peer that is not in the list, such as one still
    // greeting, is named by its address alone.
    const std::string who = player >= 0 ? session->vPlayers[player].sName + " (" + LinkPeerAddress(session->link, peer) + ")"
                                        : LinkPeerAddress(session->link, peer);
    NetLog(session, "Dropped " + who + ": " + reason);
    LinkDrop(&session->link, peer);
}

// Resets the session first, so nothing of an earlier game remains. The link takes
// MAX_HUMAN_PLAYERS + 4 peers, 12 with eight players, and caps each incoming packet at what a
// joiner may send. An empty or all-control name becomes "Player".
bool NetHost(SNetSession* session, const std::string& bindHost, int port, const std::string& name, int race,
             std::string* why) {
    *session = SNetSession();
    // Room for the humans and a few more, who are told why they cannot join.
    if (!LinkListen(&session->link, bindHost, port, MAX_HUMAN_PLAYERS + 4, MAX_JOINER_PACKET_BYTES, why)) return false;
    session->eRole = NET_HOST;
    SNetPlayer self;
    self.sName = CleanPeerText(name, MAX_NET_NAME_BYTES);
    if (self.sName.empty()) self.sName = "Player";
    self.nRace = race;
    session->vPlayers.push_back(self);
    NetLog(session, "Waiting for players on port " + std::to_string(port));
    return true;
}

bool NetJoin(SNetSession* session, const std::string& address, const std::string& name, int race, std::string* why) {
    *session = SNetSession();
    std::string host;
    int port = 0;
    if (!ParseNetAddress(address, DEFAULT_NET_PORT, &host, &port, why)) return false;
    // Packets from the host may be as large as MAX_HOST_PACKET_BYTES, since a START carries the
    // whole game header.
    if (!LinkConnect(&session->link, host, port, MAX_HOST_PACKET_BYTES, why)) return false;
    session->eRole = NET_JOIN;
    // The host and port as parsed, default port included, for the messages shown to the player.
    session->sAddress = host + ":" + std::to_string(port);
    SNetPlayer self;
    self.sName = CleanPeerText(name, MAX_NET_NAME_BYTES);
    self.nRace = race;
    session->vPlayers.push_back(self);
    NetLog(session, "Joining " + session->sAddress);
    return true;
}

// Only the first poll waits waitMs; later ones take only what has already arrived, so one call
// handles everything pending without waiting again. The loop stops as soon as the session ends or
// the game starts, leaving further events on the link.
void NetLobbyService(SNetSession* session, uint32_t waitMs) {
    SLinkEvent e;
    uint32_t wait = waitMs;
    while (session->eEnd == NET_GOING && !session->bStarted && LinkPoll(&session->link, &e, wait)) {
        wait = 0;
        if (session->eRole == NET_HOST)
            HostLobbyEvent(session, e);
        else
            JoinerLobbyEvent(session, e);
    }
}

// The host's list holds the host and every greeted joiner, so its size is the whole count of
// humans.
int NetHumanCount(const SNetSession& session) { return static_cast<int>(session.vPlayers.size()); }

// Only name and race are filled, and the order of vPlayers becomes the order of the humans'
// planets.
std::vector<SRecordedPlanet> NetHumans(const SNetSession& session) {
    std::vector<SRecordedPlanet> humans;
    for (const SNetPlayer& p : session.vPlayers) {
        SRecordedPlanet planet;
        planet.sName = p.sName;
        planet.nRace = p.nRace;
        humans.push_back(planet);
    }
    return humans;
}

bool NetStartGame(SNetSession* session, const SGameHeader& header, std::string* why) {
    // Every human needs a planet: planet i of the header is for vPlayers[i].
    if (header.vPlanets.size() < session->vPlayers.size()) {
        *why = "the game has fewer planets than players";
        return false;
    }
    SGameHeader copy = header;
    for (size_t i = 1; i < session->vPlayers.size(); i++) {
        // Each joiner gets the same header with its own index as the local player: with three
        // humans, joiners 1 and 2 get nLocalPlayer 1 and 2.
        copy.nLocalPlayer = static_cast<int>(i);
        SNetMessage start;
        start.eType = NETMSG_START;
        start.header = copy;
        const std::string bytes = EncodeMessage(start);
        if (bytes.size() > MAX_HOST_PACKET_BYTES) {
            *why = "the mission is too large to send";
            return false;
        }
        LinkSend(&session->link, session->vPlayers[i].nPeer, bytes);
    }
    // Late comers still waiting to say who they are hear no more of us.
    for (int peer : session->vGreeting) LinkDrop(&session->link, peer);
    session->vGreeting.clear();
    session->vGamePlanets = header.vPlanets;
    session->bStarted = true;
    NetLog(session, "The game has started");
    return true;
}

// The END goes to every joiner still present, and then this side records NET_GAME_ENDED with the
// same reason.
void NetEndGame(SNetSession* session, const std::string& reason) {
    SNetMessage end;
    end.eType = NETMSG_END;
    end.sText = reason;
    NetBroadcast(session, end);
    NetFinish(session, NET_GAME_ENDED, reason);
}

void NetClose(SNetSession* session) {
    // Waits up to one second for the peers to hear the goodbye; only the role goes back to
    // NET_NONE, and the rest of the session is left as it was.
    LinkClose(&session->link, kLingerMs);
    session->eRole = NET_NONE;
}
