/*
 * Tests the replay record codec. EncodeHeader and EncodeTurn write a game header and turn records
 * through an SByteWriter, and DecodeHeader and DecodeTurn read them back from an SByteReader.
 * Decoding fails with a reason on truncation, bad counts, out-of-range values, or a mission that
 * doesn't match its digest. DecodeTurn takes the header's planets, which bound the number of
 * orders and which the planet index in its error messages refers to. The file ends by checking
 * SSha256 against digests of fixed inputs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "replay/record_codec.h"
#include "shared/sha256.h"

namespace {

SGameHeader SampleHeader() {
    SGameHeader h;
    h.sGameVersion = "1.0";
    h.nCreated = 1796000000;
    h.sMissionName = "Open Field";
    h.mission.sPath = "missions/open_field.mis";
    h.mission.sText = "name = Open Field\nspace_file = a.png\nsubspace_file = b.png\nstart0 = 1 2\n";
    // The first image holds a NUL byte, with its length of 6 given explicitly, so the codec has to
    // carry lengths instead of stopping at a zero byte.
    h.mission.vImages = {{"a.png", std::string("\x89PNG\0a", 6)}, {"b.png", "bbbb"}};
    // The digest is taken from the complete mission; any later change to the mission makes
    // DecodeHeader refuse it.
    h.missionDigest = MissionDigest(h.mission);
    h.nGameType = 1;
    h.nMaxScore = 12;
    h.fDamageMultiplier = 2.5f;
    h.nComputerPlayers = 2;
    h.nSetupSeed = 0xDEADBEEF;
    h.nLocalPlayer = 0;
    // Coordinates 0 and 2047 are kept, while -1 is refused by a later test.
    h.vPlanets = {{"José", 0, false, 0, 2047, 1}, {"Bot A", 1, true, 100, 200, 0}, {"Bot B", 2, true, 5, 5, 2}};
    return h;
}

STurnRecord SampleTurn() {
    STurnRecord r;
    r.nTurn = 7;
    r.nAISeed = 123456;
    r.nActionSeed = 123470;
    r.nSequenceRow = 19;
    // A negative value, which checks that signed fields survive the round trip.
    r.nSequenceStart = -5;
    SPlanetOrder wave;
    wave.nState = 1;
    wave.fOrderAngle = 6.2831855f;  // 2pi rounded up to a float: a setter can leave it
    wave.fOrderParam = 0.1f;
    wave.fWavePower = 30000.0f;
    SPlanetOrder move;
    move.nState = 0;
    move.nTargetX = 2047;
    move.nTargetY = 0;
    move.fOrderCost = 1234.0f;
    SPlanetOrder bomb;
    bomb.nState = 2;
    // A bomb heading at -pi is kept, while a later test refuses 4.0 as past pi.
    bomb.fOrderAngle = -3.1415927f;
    bomb.fOrderParam = 800.0f;
    r.vOrders = {wave, move, bomb};
    r.vChat = {"Bot A: hello", "José: ¡hola!"};
    return r;
}

std::string Encoded(const STurnRecord& r) {
    SByteWriter w;
    EncodeTurn(r, &w);
    return w.Bytes();
}

TEST(RecordCodec, HeadersAndTurnsReadBackAsWritten) {
    SGameHeader h = SampleHeader();
    SByteWriter w;
    EncodeHeader(h, &w);
    SByteReader in(w.Bytes());
    SGameHeader back;
    std::string why;
    ASSERT_TRUE(DecodeHeader(&in, &back, &why)) << why;
    // AtEnd confirms the decoder consumed exactly what the encoder wrote.
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(back.sMissionName, h.sMissionName);
    EXPECT_EQ(back.mission.sText, h.mission.sText);
    ASSERT_EQ(back.mission.vImages.size(), 2u);
    EXPECT_EQ(back.mission.vImages[0].sBytes, h.mission.vImages[0].sBytes);
    EXPECT_EQ(back.nSetupSeed, h.nSetupSeed);
    // Exact float comparison, which holds only if the value's bits come back unchanged.
    EXPECT_EQ(back.fDamageMultiplier, h.fDamageMultiplier);
    ASSERT_EQ(back.vPlanets.size(), 3u);
    EXPECT_EQ(back.vPlanets[0].sName, "José");
    EXPECT_EQ(back.vPlanets[2].nLevel, 2);
    EXPECT_EQ(back.vPlanets[1].bAI, true);

    STurnRecord r = SampleTurn();
    const std::string turnBytes = Encoded(r);
    SByteReader turnIn(turnBytes);
    STurnRecord rb;
    ASSERT_TRUE(DecodeTurn(&turnIn, h.vPlanets, &rb, &why)) << why;
    EXPECT_TRUE(turnIn.AtEnd());
    EXPECT_EQ(rb.nSequenceStart, -5);
    ASSERT_EQ(rb.vOrders.size(), 3u);
    EXPECT_EQ(rb.vOrders[1].nTargetX, 2047);
    EXPECT_EQ(rb.vOrders[2].fOrderAngle, -3.1415927f);
    EXPECT_EQ(rb.vChat, r.vChat);
}

// Every cut of a valid record is refused, never read past its end.
TEST(RecordCodec, EveryTruncationIsRefused) {
    SGameHeader h = SampleHeader();
    SByteWriter w;
    EncodeHeader(h, &w);
    const std::string header = w.Bytes();
    for (size_t n = 0; n < header.size(); n++) {
        // A reader over only the first n bytes, for each n from 0 up to one short of the full
        // length.
        SByteReader in(header.data(), n);
        SGameHeader back;
        std::string why;
        EXPECT_FALSE(DecodeHeader(&in, &back, &why)) << n;
        EXPECT_FALSE(why.empty());
    }
    const std::string turn = Encoded(SampleTurn());
    for (size_t n = 0; n < turn.size(); n++) {
        SByteReader in(turn.data(), n);
        STurnRecord back;
        std::string why;
        EXPECT_FALSE(DecodeTurn(&in, h.vPlanets, &back, &why)) << n;
    }
}

TEST(RecordCodec, OrdersNoSetterCouldGiveAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        int planet;
        void (*spoil)(SPlanetOrder&);
    };
    // Static because the captureless lambdas below have to convert to plain function pointers, and
    // they can reach statics without capturing.
    static float s_nan, s_inf;
    s_nan = nan;
    s_inf = inf;
    const Case cases[] = {
        {"order kind 5", 0, [](SPlanetOrder& o) { o.nState = 5; }},
        {"NaN angle", 0, [](SPlanetOrder& o) { o.fOrderAngle = s_nan; }},
        {"infinite cost", 1, [](SPlanetOrder& o) { o.fOrderCost = s_inf; }},
        {"power below 10000", 0, [](SPlanetOrder& o) { o.fWavePower = 9999.0f; }},
        {"negative cost", 1, [](SPlanetOrder& o) { o.fOrderCost = -1.0f; }},
        {"move off the world", 1, [](SPlanetOrder& o) { o.nTargetX = 2048; }},
        {"move to a negative point", 1, [](SPlanetOrder& o) { o.nTargetY = -1; }},
        {"wave angle past 2pi", 0, [](SPlanetOrder& o) { o.fOrderParam = 7.0f; }},
        {"bomb heading past pi", 2, [](SPlanetOrder& o) { o.fOrderAngle = 4.0f; }},
        {"bomb with negative range", 2, [](SPlanetOrder& o) { o.fOrderParam = -3.0f; }},
    };
    const SGameHeader h = SampleHeader();
    for (const Case& c : cases) {
        STurnRecord r = SampleTurn();
        // Only the order under test is spoiled: planet 0 carries the wave, 1 the move and 2 the
        // bomb. The wave power floor is 10000 and the wave angle limit is 2pi, so 9999 and 7.0
        // fail.
        c.spoil(r.vOrders[c.planet]);
        const std::string bytes = Encoded(r);
        SByteReader in(bytes);
        STurnRecord back;
        std::string why;
        EXPECT_FALSE(DecodeTurn(&in, h.vPlanets, &back, &why)) << c.what;
        // The reason has to name the index of the planet with the bad order.
        EXPECT_NE(why.find("planet " + std::to_string(c.planet)), std::string::npos) << c.what << ": " << why;
    }
}

TEST(RecordCodec, CountsAndIndicesAreChecked) {
    const SGameHeader h = SampleHeader();
    std::string why;
    {  // orders for more planets than the game has
        STurnRecord r = SampleTurn();
        // Four orders for a game of three planets.
        r.vOrders.push_back(SPlanetOrder());
        const std::string bytes = Encoded(r);
        SByteReader in(bytes);
        STurnRecord back;
        EXPECT_FALSE(DecodeTurn(&in, h.vPlanets, &back, &why));
    }
    {  // a sequence row outside 0..19
        std::string bytes = Encoded(SampleTurn());
        // The byte at offset 12 holds the sequence row, and 20 is one past the 0..19 range.
        bytes[12] = 20;
        SByteReader in(bytes);
        STurnRecord back;
        EXPECT_FALSE(DecodeTurn(&in, h.vPlanets, &back, &why));
    }
    struct HeaderCase {
        const char* what;
        void (*spoil)(SGameHeader&);
    };
    const HeaderCase cases[] = {
        {"local player beyond the planets", [](SGameHeader& g) { g.nLocalPlayer = 3; }},
        {"race 3", [](SGameHeader& g) { g.vPlanets[1].nRace = 3; }},
        {"planet outside the world", [](SGameHeader& g) { g.vPlanets[1].nX = -1; }},
        {"NaN damage", [](SGameHeader& g) { g.fDamageMultiplier = std::nanf(""); }},
        {"score limit 4", [](SGameHeader& g) { g.nMaxScore = 4; }},
        {"game type 2", [](SGameHeader& g) { g.nGameType = 2; }},
        {"mission bytes changed after the digest", [](SGameHeader& g) { g.mission.sText[0] = 'N'; }},
        {"an image named outside missions/", [](SGameHeader& g) {
             // The digest is recomputed, so only the check on the image's path can refuse this
             // header.
             g.mission.vImages[0].sName = "../a.png";
             g.missionDigest = MissionDigest(g.mission);
         }},
    };
    for (const HeaderCase& c : cases) {
        // Each case spoils a fresh header, so exactly one field is wrong at a time.
        SGameHeader g = SampleHeader();
        c.spoil(g);
        SByteWriter w;
        EncodeHeader(g, &w);
        SByteReader in(w.Bytes());
        SGameHeader back;
        EXPECT_FALSE(DecodeHeader(&in, &back, &why)) << c.what;
    }
}

TEST(RecordCodec, HostileLengthsAllocateNothingAndTextIsCleaned) {
    // A chat line claiming 65535 bytes in a record of a few dozen.
    STurnRecord r = SampleTurn();
    r.vChat = {"x"};
    std::string bytes = Encoded(r);
    // The two bytes before the final 'x' become 0xff, the 65535-byte length claimed above.
    // Decoding has to fail on the short record.
    bytes[bytes.size() - 3] = '\xff';
    bytes[bytes.size() - 2] = '\xff';
    SByteReader in(bytes);
    STurnRecord back;
    std::string why;
    EXPECT_FALSE(DecodeTurn(&in, SampleHeader().vPlanets, &back, &why));

    r.vChat = {std::string("bad \xff\xfe utf8")};
    const std::string cleaned = Encoded(r);
    SByteReader in2(cleaned);
    ASSERT_TRUE(DecodeTurn(&in2, SampleHeader().vPlanets, &back, &why)) << why;
    // Each invalid byte of the chat line comes back as '?'.
    EXPECT_EQ(back.vChat[0], "bad ?? utf8");
}

TEST(Sha256, KnownDigests) {
    struct Case {
        std::string text;
        const char* hex;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        SSha256 sha;
        // In uneven pieces, so that the buffering between blocks is exercised.
        for (size_t at = 0; at < c.text.size(); at += 37) sha.Add(c.text.substr(at, 37));
        // Finish's result is compared as a hex string.
        EXPECT_EQ(DigestHex(sha.Finish()), c.hex) << c.text.size();
    }
}

}  // namespace
