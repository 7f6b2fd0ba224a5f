#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/autoplay.h"
#include "game/replay_check.h"
#include "game/replay_view.h"
#include "input_script.h"
#include "replay/byte_codec.h"
#include "test_dirs.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Record(const SAutoplayOptions& options) {
    std::string trace;
    SAutoplayResult result;
    EXPECT_TRUE(PlayAutoGame(options, [&trace](const std::string& line) { trace += line + "\n"; }, &result))
        << result.sError;
    EXPECT_EQ(result.sRecordError, "");
    return trace;
}

// Watches a replay as the window does, as fast as it plays, to its end; the
// view's verdict: the first turn that differs, or -1.
int Watch(const std::string& file, int* turnsPlayed = nullptr) {
    SReplayView view;
    std::string why;
    EXPECT_TRUE(BeginReplayView(&view, file, &why)) << why;
    if (!view.game) return -2;
    view.nSpeed = REPLAY_SPEEDS - 1;
    InputScript input;
    for (int frame = 0; frame < 10000 && !(view.bFinished && !view.game->bActionPhase); ++frame) {
        input.Frame();
        // The view pauses itself where it finds a difference; go on to the end.
        view.bPaused = false;
        ReplayViewFrame(view);
    }
    EXPECT_TRUE(view.bFinished);
    if (turnsPlayed) *turnsPlayed = view.nTurnsPlayed;
    const int diverged = view.nDivergedAt;
    EndReplayView(&view);
    return diverged;
}

SReplayCheck Check(const std::string& file, std::string* trace = nullptr) {
    return CheckReplay(file, [trace](const std::string& line) {
        if (trace) *trace += line + "\n";
    });
}

// Where turn n's record starts in a replay's bytes (the byte after its
// section head), found by walking the sections.
size_t TurnOffset(const std::string& bytes, uint32_t n) {
    size_t at = 12;
    uint32_t turns = 0;
    while (at + 8 <= bytes.size()) {
        SByteReader head(bytes.data() + at, 8);
        const uint32_t tag = head.U32();
        const uint32_t length = head.U32();
        if (tag == 0x4E525554u && ++turns == n) return at + 8;  // "TURN"
        at += 8 + length;
    }
    ADD_FAILURE() << "no turn " << n;
    return 0;
}

struct RecordedGame : testing::Test {
    ScopedPage loadingScreen{800, 600};
    InDataDir data;
    ScratchDir scratch;
    std::string file = scratch / "game.smr";
    std::string recordedTrace;

    void SetUp() override {
        SAutoplayOptions options;
        options.sMissionFile = "missions/open_field.mis";
        options.nBots = 3;
        options.nTurns = 12;
        options.nSeed = 7;
        options.vRaces = {0, 1, 2, 0};
        options.sRecordFile = file;
        recordedTrace = Record(options);
    }
};

TEST_F(RecordedGame, PlaysBackTurnForTurnWithTheSameTrace) {
    std::string trace;
    SReplayCheck check = Check(file, &trace);
    EXPECT_EQ(check.eOutcome, REPLAY_MATCHES) << check.sWhy;
    EXPECT_EQ(check.nTurns, 12);
    EXPECT_EQ(trace, recordedTrace);
    // Only the finished file carries the replay's name; no part is left over.
    EXPECT_NE(access((file + ".part").c_str(), F_OK), 0);
}

TEST_F(RecordedGame, AChangedOrderIsFoundAtItsTurn) {
    std::string bytes = ReadAll(file);
    // Turn 5, planet 1: the lowest byte of its wave power (header 18 bytes,
    // 25 per order, power at byte 17 of an order). Still a power a player
    // could set, so the file reads; the world then differs from turn 5 on.
    const size_t at = TurnOffset(bytes, 5) + 18 + 25 + 17;
    bytes[at] = static_cast<char>(bytes[at] ^ 1);
    WriteAll(file, bytes);
    SReplayCheck check = Check(file);
    EXPECT_EQ(check.eOutcome, REPLAY_DIVERGES);
    EXPECT_EQ(check.nDivergedAt, 5);
    EXPECT_EQ(check.nTurns, 5);
    // Watched in the window, the same turn is named.
    EXPECT_EQ(Watch(file), 5);
}

TEST_F(RecordedGame, DamagedFilesAreRefusedWithAReason) {
    const std::string bytes = ReadAll(file);
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    std::string newer = bytes;
    newer[8] = static_cast<char>(REPLAY_FORMAT_VERSION + 1);
    std::string noEnd = bytes.substr(0, bytes.size() - 1);
    std::string badTurnLength = bytes;
    badTurnLength[TurnOffset(bytes, 3) - 1] = '\x7f';  // top byte of turn 3's length
    std::string randomBytes;
    srand(1);
    for (int i = 0; i < 5000; i++) randomBytes += static_cast<char>(rand());
    const Case cases[] = {
        {"empty", "", "not a Starmatter replay"},
        {"random", randomBytes, "not a Starmatter replay"},
        {"newer format", newer, "newer game (format 3"},
        {"cut by one byte", noEnd, "truncated"},
        {"cut in the middle", bytes.substr(0, bytes.size() / 2), "truncated"},
        {"a lying turn length", badTurnLength, "damaged at turn 3"},
    };
    for (const Case& c : cases) {
        WriteAll(file, c.bytes);
        SReplayCheck check = Check(file);
        EXPECT_EQ(check.eOutcome, REPLAY_UNUSABLE) << c.what;
        EXPECT_NE(check.sWhy.find(c.reason), std::string::npos) << c.what << ": " << check.sWhy;
    }
    // Every cut through the turns is refused, never played as a whole game.
    for (size_t n = 12; n < bytes.size(); n += 97) {
        WriteAll(file, bytes.substr(0, n));
        EXPECT_EQ(Check(file).eOutcome, REPLAY_UNUSABLE) << n;
    }
}

// The shipped missions' recorded games, checked turn by turn.
TEST(RegressionReplays, EveryRecordedTurnMatches) {
    ScopedPage loadingScreen(800, 600);
    InDataDir data;
    const std::string folder = STARMATTER_SOURCE_DIR "/tests/fixtures/replays/";
    std::ifstream list(folder + "games.txt");
    std::string line;
    int games = 0;
    while (std::getline(list, line)) {
        std::istringstream row(line);
        std::string name, races;
        SAutoplayOptions options;
        row >> name >> options.sMissionFile >> options.nBots >> options.nGameType >> options.nMaxScore >>
            options.nTurns >> options.nSeed >> races;
        ASSERT_FALSE(row.fail()) << line;
        std::stringstream raceList(races);
        std::string race;
        while (std::getline(raceList, race, ',')) options.vRaces.push_back(std::atoi(race.c_str()));
        const std::string file = folder + name;
        if (std::getenv("STARMATTER_UPDATE_GOLDEN")) {
            options.sRecordFile = file;
            Record(options);
        }
        SReplayCheck check = Check(file);
        EXPECT_EQ(check.eOutcome, REPLAY_MATCHES) << name << ": " << check.sWhy << " (turn " << check.nDivergedAt
                                                  << ")";
        EXPECT_GT(check.nTurns, 0) << name;
        games++;
    }
    EXPECT_GE(games, 6);
}

// The window's playback checks each turn too, with the checksum of the
// file's format: a file of the first format and one of the current format
// play to their ends without a difference.
TEST(RegressionReplays, WatchedInTheWindowEveryFormatMatches) {
    ScopedPage screen(800, 600);
    InDataDir data;
    const std::string folder = STARMATTER_SOURCE_DIR "/tests/fixtures/replays/";
    for (const char* name : {"open_field_deathmatch.smr", "open_field_bounty.smr"}) {
        SCOPED_TRACE(name);
        SReplayReader reader;
        std::string why;
        ASSERT_TRUE(reader.Open(folder + name, &why)) << why;
        int turns = 0;
        EXPECT_EQ(Watch(folder + name, &turns), -1);
        EXPECT_EQ(turns, static_cast<int>(reader.Ending().nTurns));
    }
}

}  // namespace
