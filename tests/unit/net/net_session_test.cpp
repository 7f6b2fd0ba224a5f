// Hosts and joiners of one process talking over 127.0.0.1 with real ENet.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <random>

#include "game/chat.h"
#include "game/game_state.h"
#include "net/lockstep.h"
#include "net/net_session.h"

namespace {

// Some port of the loopback address that is free now.
int FreePort() {
    // Static, so repeated calls continue one random sequence instead of reseeding.
    static std::mt19937 rng(std::random_device{}());
    for (int attempt = 0; attempt < 100; attempt++) {
        // A random port in 20000..59999, so concurrent test runs are unlikely to pick the same
        // one.
        const int port = 20000 + static_cast<int>(rng() % 40000);
        SNetLink probe;
        std::string why;
        // A port counts as free if a listening link can be opened on it; the link is closed at
        // once so the test can bind the port itself.
        if (LinkListen(&probe, "127.0.0.1", port, 1, 64, &why)) {
            LinkClose(&probe, 0);
            return port;
        }
    }
    // 0 when all 100 probes fail.
    return 0;
}

// Services every session until `done` holds (or a few seconds pass).
bool Pump(const std::vector<SNetSession*>& sessions, const std::function<bool()>& done) {
    // A five-second limit, so a stuck exchange fails the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        // Every session is serviced in each round because host and joiners only make progress
        // inside their own service calls.
        for (SNetSession* s : sessions) NetLobbyService(s, 1);
        if (done()) return true;
    }
    return false;
}

bool LogHas(const SNetSession& session, const std::string& text) {
    for (const std::string& line : session.vLog)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// A host on a fresh loopback port plus whatever joiners a test adds. Joiners are held by
// unique_ptr, so pointers returned by Join stay valid as the vector grows; the destructor closes
// joiners before the host.
struct Lobby {
    // Declared before host, so the port is chosen before the constructor body calls NetHost.
    int port = FreePort();
    SNetSession host;
    std::vector<std::unique_ptr<SNetSession>> joiners;
    Lobby() {
        std::string why;
        EXPECT_TRUE(NetHost(&host, "127.0.0.1", port, "Hostess", 1, &why)) << why;
    }
    ~Lobby() {
        for (auto& j : joiners) NetClose(j.get());
        NetClose(&host);
    }
    SNetSession* Join(const std::string& name, uint32_t protocol = NET_PROTOCOL_VERSION) {
        joiners.emplace_back(new SNetSession());
        SNetSession* j = joiners.back().get();
        std::string why;
        EXPECT_TRUE(NetJoin(j, "127.0.0.1:" + std::to_string(port), name, 0, &why)) << why;
        // Overriding nProtocol lets a test pose as a joiner of another protocol version.
        j->nProtocol = protocol;
        return j;
    }
    std::vector<SNetSession*> All() {
        std::vector<SNetSession*> all{&host};
        for (auto& j : joiners) all.push_back(j.get());
        return all;
    }
};

TEST(NetSession, JoinersAreListedInOrderWithDistinctNames) {
    Lobby lobby;
    SNetSession* a = lobby.Join("Ann");
    // Host plus Ann makes two entries.
    ASSERT_TRUE(Pump(lobby.All(), [&] { return a->vPlayers.size() == 2; }));
    SNetSession* b = lobby.Join("Ann");
    ASSERT_TRUE(Pump(lobby.All(), [&] { return a->vPlayers.size() == 3 && b->vPlayers.size() == 3; }));
    ASSERT_EQ(lobby.host.vPlayers.size(), 3u);
    EXPECT_EQ(b->vPlayers[0].sName, "Hostess");
    EXPECT_EQ(b->vPlayers[1].sName, "Ann");
    // The second joiner asking for the same name gets " (2)" appended.
    EXPECT_EQ(b->vPlayers[2].sName, "Ann (2)");
    // One leaves: the others see the shorter list.
    NetClose(a);
    ASSERT_TRUE(Pump(lobby.All(), [&] { return b->vPlayers.size() == 2; }));
    // Once the first Ann leaves, the second keeps her "(2)" name and moves up to index 1.
    EXPECT_EQ(lobby.host.vPlayers[1].sName, "Ann (2)");
}

TEST(NetSession, AJoinerOfAnotherProtocolIsRefusedAndBothSidesNameBothVersions) {
    Lobby lobby;
    SNetSession* other = lobby.Join("Future", NET_PROTOCOL_VERSION + 1);
    ASSERT_TRUE(Pump(lobby.All(), [&] { return other->eEnd != NET_GOING; }));
    EXPECT_EQ(other->eEnd, NET_REFUSED);
    // The closing ")" stops one version number from matching as a prefix of another, such as 1
    // inside 11.
    const std::string ours = "network protocol " + std::to_string(NET_PROTOCOL_VERSION) + ")";
    const std::string theirs = "network protocol " + std::to_string(NET_PROTOCOL_VERSION + 1) + ")";
    EXPECT_NE(other->sEndMessage.find(ours), std::string::npos) << other->sEndMessage;
    EXPECT_NE(other->sEndMessage.find(theirs), std::string::npos) << other->sEndMessage;
    EXPECT_TRUE(LogHas(lobby.host, ours) && LogHas(lobby.host, theirs));
    // The refused joiner is never listed, so the host stays alone.
    EXPECT_EQ(lobby.host.vPlayers.size(), 1u);
}

TEST(NetSession, TheHostTakesEightHumansAndRefusesTheNinth) {
    Lobby lobby;
    // MAX_HUMAN_PLAYERS - 1 joiners plus the host fill the game.
    for (int i = 0; i < MAX_HUMAN_PLAYERS - 1; i++) lobby.Join("P" + std::to_string(i));
    ASSERT_TRUE(Pump(lobby.All(), [&] { return NetHumanCount(lobby.host) == MAX_HUMAN_PLAYERS; }));
    SNetSession* ninth = lobby.Join("Late");
    ASSERT_TRUE(Pump(lobby.All(), [&] { return ninth->eEnd != NET_GOING; }));
    EXPECT_EQ(ninth->eEnd, NET_REFUSED);
    EXPECT_NE(ninth->sEndMessage.find("full"), std::string::npos) << ninth->sEndMessage;
    EXPECT_EQ(NetHumanCount(lobby.host), MAX_HUMAN_PLAYERS);
}

TEST(NetSession, APeerThatSendsGarbageIsDroppedWithTheReasonLogged) {
    Lobby lobby;
    SNetSession* good = lobby.Join("Good");
    SNetSession* bad = lobby.Join("Bad");
    ASSERT_TRUE(Pump(lobby.All(), [&] { return NetHumanCount(lobby.host) == 3; }));
    // Raw bytes sent past EncodeMessage, so the host receives a malformed message.
    LinkSend(&bad->link, 0, std::string("\x07\x01\x02", 3));  // a checksum cut short
    // Passes only when the host's count is back to two and the bad session itself has ended.
    ASSERT_TRUE(Pump(lobby.All(), [&] { return NetHumanCount(lobby.host) == 2 && bad->eEnd != NET_GOING; }));
    EXPECT_TRUE(LogHas(lobby.host, "Dropped Bad")) << lobby.host.vLog.back();
    EXPECT_TRUE(LogHas(lobby.host, "cut short"));
    // The other joiner is unaffected by the drop.
    EXPECT_EQ(good->eEnd, NET_GOING);
    EXPECT_EQ(lobby.host.vPlayers[1].sName, "Good");
}

TEST(NetSession, NobodyAtTheAddressEndsTheAttempt) {
    const int port = FreePort();
    SNetSession joiner;
    std::string why;
    // NetJoin succeeds before any connection exists; a failure to connect shows only later, while
    // servicing.
    ASSERT_TRUE(NetJoin(&joiner, "127.0.0.1:" + std::to_string(port), "Nobody", 0, &why));
    // ENet gives up on an unanswered connection after its own retries.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (joiner.eEnd == NET_GOING && std::chrono::steady_clock::now() < deadline) NetLobbyService(&joiner, 50);
    EXPECT_EQ(joiner.eEnd, NET_REFUSED);
    EXPECT_NE(joiner.sEndMessage.find("Cannot reach"), std::string::npos);
    NetClose(&joiner);
}

TEST(NetAddress, HostAndPortAreParsedAndBadPortsRefused) {
    std::string host, why;
    int port = 0;
    EXPECT_TRUE(ParseNetAddress("example.org", 27960, &host, &port, &why));
    EXPECT_EQ(host, "example.org");
    EXPECT_EQ(port, 27960);
    EXPECT_TRUE(ParseNetAddress("127.0.0.1:4000", 27960, &host, &port, &why));
    EXPECT_EQ(host, "127.0.0.1");
    EXPECT_EQ(port, 4000);
    // Refused in order: empty, no host, no port after the colon, port 0, a port above 65535,
    // non-digits and a negative port. An address without a colon takes the default 27960.
    for (const char* bad : {"", ":27960", "host:", "host:0", "host:65536", "host:12ab", "host:-5"})
        EXPECT_FALSE(ParseNetAddress(bad, 27960, &host, &port, &why)) << bad;
}

// A game of two humans on planets 0 and 1, without layers: enough for the
// lockstep's chat and leaving, which touch only planets and the chat.
struct TwoPlanetGame {
    // Members are built in order, so the lobby exists and the joiner is listed before the
    // constructor body sets up the planets.
    Lobby lobby;
    SNetSession* joiner = nullptr;
    std::unique_ptr<SGameState> hostGame{new SGameState()};
    TwoPlanetGame() {
        joiner = lobby.Join("Joe");
        EXPECT_TRUE(Pump(lobby.All(), [&] { return NetHumanCount(lobby.host) == 2; }));
        ClearChat();
        SPlanet a;
        a.sName = "Hostess";
        SPlanet b;
        b.sName = "Joe";
        hostGame->vPlanets = {a, b};
        hostGame->bAIDone = true;
        // Setting bStarted and the same vGamePlanets on both sides puts the sessions in the game
        // phase without a real start, so NetGameService can serve them.
        lobby.host.bStarted = true;
        lobby.host.vGamePlanets = {{"Hostess", 0, false, 1, 1, 1}, {"Joe", 0, false, 2, 2, 1}};
        joiner->bStarted = true;
        joiner->vGamePlanets = lobby.host.vGamePlanets;
    }
    // Runs the host's game service; the joiner only gets LinkKeepAlive, so its own game side does
    // nothing until a test services it itself.
    bool Serve(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            NetGameService(&lobby.host, hostGame.get(), 1);
            LinkKeepAlive(&joiner->link);
            if (done()) return true;
        }
        return false;
    }
};

TEST(NetLockstep, WorldsThatDifferStopTheGameOnBothSidesWithTheTurn) {
    TwoPlanetGame g;
    std::unique_ptr<SGameState> joinerGame(new SGameState());
    joinerGame->vPlanets = g.hostGame->vPlanets;
    joinerGame->nLocalPlayer = 1;
    // The host has played three turns; the joiner reports a different world after the third.
    g.hostGame->nTurnsStarted = 3;
    // The host's own checksums for turns 1 to 3 are 11, 22 and 33, and the joiner's last accepted
    // checksum is for turn 2. The report of 34 for turn 3 differs from 33, so it ends the game.
    g.lobby.host.vOwnChecksums = {11, 22, 33};
    g.lobby.host.vPlayers[1].bSetUp = true;
    g.lobby.host.vPlayers[1].nChecksumTurn = 2;
    SNetMessage report;
    report.eType = NETMSG_CHECKSUM;
    report.nTurn = 3;
    report.nChecksum = 34;
    NetSend(g.joiner, 0, report);
    ASSERT_TRUE(g.Serve([&] { return g.lobby.host.eEnd != NET_GOING; }));
    EXPECT_EQ(g.lobby.host.eEnd, NET_OUT_OF_STEP);
    EXPECT_EQ(g.lobby.host.sEndMessage, "The game went out of step at turn 3");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The joiner is serviced with its own game until it gets the host's notice; both sides have to
    // name turn 3.
    while (g.joiner->eEnd == NET_GOING && std::chrono::steady_clock::now() < deadline) {
        NetGameService(g.joiner, joinerGame.get(), 1);
        LinkKeepAlive(&g.lobby.host.link);
    }
    EXPECT_EQ(g.joiner->eEnd, NET_OUT_OF_STEP);
    EXPECT_EQ(g.joiner->sEndMessage, "The game went out of step at turn 3");
}

TEST(NetLockstep, AnOrderIsTakenOnceForTheComingTurnOnly) {
    TwoPlanetGame g;
    SNetMessage order;
    order.eType = NETMSG_ORDER;
    order.nTurn = 1;
    order.order.nState = 3;  // a generator
    NetSend(g.joiner, 0, order);
    // Wait until the host has recorded the joiner's order.
    ASSERT_TRUE(g.Serve([&] { return g.lobby.host.vPlayers[1].bHaveOrder; }));
    // Fails because planet 0 has no order yet, while planet 1's order has already been applied: it
    // is ready with state 3.
    EXPECT_TRUE(NetTryStartTurn(&g.lobby.host, g.hostGame.get()) == false);  // the host's own planet is not ready
    EXPECT_TRUE(g.hostGame->vPlanets[1].bReady);
    EXPECT_EQ(g.hostGame->vPlanets[1].nState, 3);
    // A second order for the same turn is a peer breaking the rules.
    NetSend(g.joiner, 0, order);
    // The repeated order gets the peer marked gone, with the reason logged.
    ASSERT_TRUE(g.Serve([&] { return g.lobby.host.vPlayers[1].bGone; }));
    EXPECT_TRUE(LogHas(g.lobby.host, "a second one"));
}

TEST(NetLockstep, ChatFromAJoinerIsSaidWithItsNameAndRateLimited) {
    TwoPlanetGame g;
    SNetMessage chat;
    chat.eType = NETMSG_CHAT;
    chat.sText = "hi %s\x07";
    // Twelve lines against a burst allowance of NET_CHAT_BURST; the extra ones are expected to be
    // dropped without disconnecting the joiner.
    for (int i = 0; i < 12; i++) NetSend(g.joiner, 0, chat);
    ASSERT_TRUE(g.Serve([&] { return g.hostGame->vSaid.size() >= NET_CHAT_BURST; }));
    g.Serve([] { return false; });  // anything more that would come
    // A burst is heard, the rest dropped until time refills the allowance.
    EXPECT_EQ(g.hostGame->vSaid.size(), static_cast<size_t>(NET_CHAT_BURST));
    // The line is prefixed with the sender's planet name, and the trailing control byte is gone,
    // while "%s" stays as plain text.
    EXPECT_EQ(g.hostGame->vSaid[0], "Joe: hi %s");
    EXPECT_EQ(g.lobby.host.eEnd, NET_GOING);
}

TEST(NetLockstep, AMalformedPacketInTheGameHandsThePlanetToTheComputer) {
    TwoPlanetGame g;
    SNetMessage order;
    order.eType = NETMSG_ORDER;
    order.nTurn = 1;
    order.order.nState = 0;
    order.order.nTargetX = -5;  // a move out of the world
    NetSend(g.joiner, 0, order);
    ASSERT_TRUE(g.Serve([&] { return g.lobby.host.vPlayers[1].bGone; }));
    // Instead of ending the game, the host hands the planet to the computer, so eEnd stays
    // NET_GOING.
    EXPECT_TRUE(g.hostGame->vPlanets[1].bAI);
    // Its turn is over; the computer plays it from the next planning phase.
    EXPECT_TRUE(g.hostGame->vPlanets[1].bReady);
    ASSERT_FALSE(g.hostGame->vSaid.empty());
    EXPECT_EQ(g.hostGame->vSaid.back(), "Joe left the game");
    EXPECT_TRUE(LogHas(g.lobby.host, "a move that leaves the world"));
    EXPECT_EQ(g.lobby.host.eEnd, NET_GOING);
}

}  // namespace
