/*
 * Tests the network message codec. EncodeMessage turns an SNetMessage into bytes, and
 * DecodeMessage parses them back, or refuses them with a reason in `why`. EveryMessage builds one
 * sample of each message type, and the tests encode those samples or spoiled copies of them.
 * Decoding takes an SNetDecodeContext: one pointing at the game's planets stands for a started
 * game, and a default one stands for the lobby, where turn and leave messages are refused.
 * CleanPeerText's handling of peer-supplied text is checked on its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "net/net_message.h"
#include "replay/byte_codec.h"

namespace {

// Two planets; their count bounds planet indices, so a leave notice for planet 2 is out of range.
std::vector<SRecordedPlanet> TwoPlanets() {
    return {{"Ann", 0, false, 10, 20, 1}, {"Bob", 1, false, 30, 40, 1}};
}

// One message of every type, with fields that are not their defaults.
std::vector<SNetMessage> EveryMessage() {
    std::vector<SNetMessage> all;
    // Reused and reset with SNetMessage() before each type, so fields set for one type can't leak
    // into the next.
    SNetMessage m;
    m.eType = NETMSG_HELLO;
    m.nProtocol = NET_PROTOCOL_VERSION;
    m.sGameVersion = "1.0";
    m.sName = "José";
    m.nRace = 2;
    all.push_back(m);
    // These three types share the sText field and differ only in type.
    for (ENetMessageType type : {NETMSG_REFUSE, NETMSG_CHAT, NETMSG_END}) {
        m = SNetMessage();
        m.eType = type;
        m.sText = "The game is full (8 players).";
        all.push_back(m);
    }
    m = SNetMessage();
    m.eType = NETMSG_LOBBY;
    m.vPlayers = {{"Ann", 0}, {"Bob", 2}};
    all.push_back(m);
    m = SNetMessage();
    m.eType = NETMSG_START;
    m.header.sGameVersion = "1.0";
    m.header.mission.sPath = "missions/x.mis";
    m.header.mission.sText = "name = X\n";
    m.header.mission.vImages = {{"x.png", "bytes"}};
    // The digest is computed from the finished mission, so decoding accepts it; changing the
    // mission afterwards makes it mismatch.
    m.header.missionDigest = MissionDigest(m.header.mission);
    m.header.vPlanets = TwoPlanets();
    m.header.nLocalPlayer = 1;
    all.push_back(m);
    m = SNetMessage();
    m.eType = NETMSG_ORDER;
    m.nTurn = 3;
    m.order.nState = 1;
    m.order.fOrderAngle = 1.5f;
    m.order.fOrderParam = 2.5f;
    m.order.fWavePower = 20000.0f;
    m.order.fOrderCost = 123.0f;
    all.push_back(m);
    m = SNetMessage();
    m.eType = NETMSG_TURN;
    m.record.nTurn = 4;
    m.record.nSequenceRow = 7;
    // Two orders, one per planet of TwoPlanets; a later test shows that one order is refused.
    m.record.vOrders.resize(2);
    m.record.vOrders[1].nState = 3;
    m.record.vChat = {"Ann: hello"};
    all.push_back(m);
    m = SNetMessage();
    m.eType = NETMSG_CHECKSUM;
    m.nTurn = 9;
    m.nChecksum = 0x0123456789ABCDEFull;
    all.push_back(m);
    m = SNetMessage();
    m.eType = NETMSG_OUT_OF_STEP;
    m.nTurn = 12;
    all.push_back(m);
    m = SNetMessage();
    m.eType = NETMSG_LEFT;
    m.nPlanet = 1;
    all.push_back(m);
    return all;
}

// The context keeps a pointer to planets, so the vector has to outlive every decode that uses it;
// callers pass a local that lives for the whole test.
SNetDecodeContext InGame(const std::vector<SRecordedPlanet>& planets) {
    SNetDecodeContext context;
    context.pPlanets = &planets;
    return context;
}

TEST(NetMessage, EveryTypeComesBackAsItWasSent) {
    const auto planets = TwoPlanets();
    for (const SNetMessage& sent : EveryMessage()) {
        const std::string bytes = EncodeMessage(sent);
        SNetMessage got;
        std::string why;
        // The cast makes the enum print as a number in failure messages.
        ASSERT_TRUE(DecodeMessage(bytes, InGame(planets), &got, &why)) << int(sent.eType) << ": " << why;
        // Encoding again gives the same bytes: nothing was lost or changed.
        EXPECT_EQ(EncodeMessage(got), bytes) << int(sent.eType);
    }
}

TEST(NetMessage, EveryShortenedOrLengthenedMessageIsRefused) {
    const auto planets = TwoPlanets();
    for (const SNetMessage& sent : EveryMessage()) {
        const std::string bytes = EncodeMessage(sent);
        SNetMessage got;
        std::string why;
        // Every prefix, from empty to one byte short, must fail, which proves that each field read
        // is bounds-checked. The single trailing byte after the loop must fail too, so the decoder
        // insists that the whole packet is consumed.
        for (size_t cut = 0; cut < bytes.size(); cut++) {
            EXPECT_FALSE(DecodeMessage(bytes.substr(0, cut), InGame(planets), &got, &why))
                << "type " << int(sent.eType) << " cut to " << cut;
            EXPECT_FALSE(why.empty());
        }
        EXPECT_FALSE(DecodeMessage(bytes + "x", InGame(planets), &got, &why)) << int(sent.eType);
    }
}

TEST(NetMessage, FieldsOutOfRangeAreRefusedWithAReason) {
    const auto planets = TwoPlanets();
    auto encoded = [](SNetMessage m) { return EncodeMessage(m); };
    // Indices follow EveryMessage's order: 0 hello, 1 to 3 refuse, chat and end, 4 lobby, 5 start,
    // 6 order, 7 turn, and last the leave notice. The ASSERTs catch any reordering.
    SNetMessage order = EveryMessage()[6];
    ASSERT_EQ(order.eType, NETMSG_ORDER);
    SNetMessage nan = order;
    nan.order.fOrderAngle = std::numeric_limits<float>::quiet_NaN();
    SNetMessage inf = order;
    inf.order.fWavePower = std::numeric_limits<float>::infinity();
    SNetMessage kind = order;
    kind.order.nState = 6;
    SNetMessage left;
    left.eType = NETMSG_LEFT;
    left.nPlanet = 2;
    SNetMessage lobby;
    lobby.eType = NETMSG_LOBBY;
    // One entry past MAX_HUMAN_PLAYERS.
    lobby.vPlayers.assign(MAX_HUMAN_PLAYERS + 1, {"P", 0});
    SNetMessage race;
    race.eType = NETMSG_LOBBY;
    race.vPlayers = {{"P", 3}};
    SNetMessage turn = EveryMessage()[7];
    ASSERT_EQ(turn.eType, NETMSG_TURN);
    SNetMessage fewOrders = turn;
    fewOrders.record.vOrders.resize(1);
    SNetMessage badTurnOrder = turn;
    // The turn's first order is a default one except for this wave power, which makes it an order
    // no setter would give.
    badTurnOrder.record.vOrders[0].fWavePower = 5.0f;
    SNetMessage start = EveryMessage()[5];
    ASSERT_EQ(start.eType, NETMSG_START);
    SNetMessage damaged = start;
    damaged.header.mission.vImages[0].sBytes = "other";  // no longer matches its digest
    // One byte over MAX_CHAT_LINE_BYTES.
    std::string longText(MAX_CHAT_LINE_BYTES + 1, 'a');
    SNetMessage chat;
    chat.eType = NETMSG_CHAT;
    chat.sText = longText;

    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty packet", ""},
        {"unknown type", std::string(1, '\x7f')},
        {"type zero", std::string(1, '\0')},
        {"NaN angle", encoded(nan)},
        {"infinite power", encoded(inf)},
        {"order kind 6", encoded(kind)},
        {"left planet outside the game", encoded(left)},
        {"nine players", encoded(lobby)},
        {"race 3", encoded(race)},
        {"too few orders", encoded(fewOrders)},
        {"an order no setter gives", encoded(badTurnOrder)},
        {"a mission unlike its digest", encoded(damaged)},
        {"a chat line too long", encoded(chat)},
        {"not a Starmatter greeting", std::string("\x01NOTSTARMATTER!", 15) + std::string(20, '\0')},
    };
    for (const Case& c : cases) {
        SNetMessage got;
        std::string why;
        EXPECT_FALSE(DecodeMessage(c.bytes, InGame(planets), &got, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    // Turns and leave notices mean nothing before the game has started.
    SNetMessage got;
    std::string why;
    // The default context has no planets, so both the turn and the leave notice are refused.
    EXPECT_FALSE(DecodeMessage(encoded(turn), SNetDecodeContext(), &got, &why));
    EXPECT_FALSE(DecodeMessage(encoded(EveryMessage().back()), SNetDecodeContext(), &got, &why));
}

TEST(NetMessage, AGreetingOfAnotherProtocolDecodesOnlyItsVersions) {
    SNetMessage hello = EveryMessage()[0];
    hello.nProtocol = NET_PROTOCOL_VERSION + 1;
    hello.sGameVersion = "2.0";
    // Whatever a later protocol puts after the versions is not ours to read.
    const std::string bytes = EncodeMessage(hello) + "future fields";
    SNetMessage got;
    std::string why;
    // Decoded with a lobby context because a greeting comes before any game.
    ASSERT_TRUE(DecodeMessage(bytes, SNetDecodeContext(), &got, &why)) << why;
    EXPECT_EQ(got.nProtocol, NET_PROTOCOL_VERSION + 1);
    EXPECT_EQ(got.sGameVersion, "2.0");
    // With a foreign protocol number, only the two versions are read, so the name stays empty and
    // the trailing bytes are not treated as an error.
    EXPECT_TRUE(got.sName.empty());
}

// max is a byte limit. The word "Josée" with two é is 7 bytes, so a limit of 5 keeps "Jos" and the
// first two-byte é whole. Control bytes become spaces and are then trimmed, which is why
// "\x01\x02" ends up empty and the escape byte leaves a space; each invalid byte becomes '?'.
TEST(NetMessage, PeerTextIsCleanedCutAndTrimmed) {
    struct Case {
        std::string in;
        size_t max;
        std::string out;
    } cases[] = {
        {"  Ann  ", 40, "Ann"},
        {"a\nb\tc\x1b[31m", 40, "a b c [31m"},
        {"bad \xff\xfe byte", 40, "bad ?? byte"},
        {"%s%n%x", 40, "%s%n%x"},  // kept as text: it is never a format
        {"Jos\xc3\xa9\xc3\xa9", 5, "Jos\xc3\xa9"},  // not cut inside a character
        {"\x01\x02", 40, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CleanPeerText(c.in, c.max), c.out) << c.in;
}

}  // namespace
