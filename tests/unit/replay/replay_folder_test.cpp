#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <fstream>
#include <string>
#include <vector>

#include "replay/replay_folder.h"
#include "test_dirs.h"

namespace {

void Touch(const std::string& path, time_t when) {
    std::ofstream(path) << "x";
    utimbuf times = {when, when};
    ASSERT_EQ(utime(path.c_str(), &times), 0);
}

std::string Base(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

TEST(ReplayFolder, NamesSayWhenAndWhereAndNeverClash) {
    ScratchDir scratch;
    const std::string folder = scratch / "replays";  // made on first use
    std::tm t = {};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 16;
    t.tm_hour = 15;
    t.tm_min = 4;
    t.tm_sec = 5;
    t.tm_isdst = -1;
    const time_t when = mktime(&t);
    const std::string first = NewReplayPath(folder, "missions/open_field.mis", when);
    EXPECT_EQ(first, folder + "/2026-12-16_15-04-05_open_field.smr");
    Touch(first, when);
    EXPECT_EQ(Base(NewReplayPath(folder, "missions/open_field.mis", when)), "2026-12-16_15-04-05_open_field_2.smr");
    // A piece being written takes the name too; odd characters become '_'.
    Touch(folder + "/2026-12-16_15-04-05_open_field_2.smr.part", when);
    EXPECT_EQ(Base(NewReplayPath(folder, "missions/open_field.mis", when)), "2026-12-16_15-04-05_open_field_3.smr");
    EXPECT_EQ(Base(NewReplayPath(folder, "missions/my mission*.mis", when)), "2026-12-16_15-04-05_my_mission_.smr");
}

TEST(ReplayFolder, KeepsTheNewestAndListsThemNewestFirst) {
    ScratchDir scratch;
    const time_t now = time(nullptr);
    // Names in the opposite order of their age: the list goes by when they were written.
    for (int i = 0; i < 105; i++) Touch(scratch / ("r" + std::to_string(200 - i) + ".smr"), now - 1000 + i);
    Touch(scratch / "notes.txt", now - 5000);
    Touch(scratch / "old.smr.part", now - 2 * 24 * 3600);
    Touch(scratch / "fresh.smr.part", now);
    PruneReplays(scratch.path, 100);
    const std::vector<std::string> kept = ListReplays(scratch.path);
    ASSERT_EQ(kept.size(), 100u);
    EXPECT_EQ(Base(kept.front()), "r96.smr");   // written last
    EXPECT_EQ(Base(kept.back()), "r195.smr");   // r200..r196 were the oldest, and are gone
    struct stat st;
    EXPECT_NE(stat((scratch / "r196.smr").c_str(), &st), 0);
    EXPECT_EQ(stat((scratch / "notes.txt").c_str(), &st), 0);       // not a replay: left alone
    EXPECT_NE(stat((scratch / "old.smr.part").c_str(), &st), 0);    // left by a crash days ago
    EXPECT_EQ(stat((scratch / "fresh.smr.part").c_str(), &st), 0);  // maybe a game still running
}

}  // namespace
