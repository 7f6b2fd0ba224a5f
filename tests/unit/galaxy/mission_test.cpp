/*
 * Tests reading, checking and loading mission files. The MissionFiles fixture moves the working
 * directory to tests/fixtures for the length of each test, so the missions/ paths inside the files
 * resolve. After GetNumPlayers or LoadMission, the mission file is Allegro's current
 * configuration, which the tests read with get_config_string. GetMissionError holds the reason for
 * the last refusal and is empty after a success. The tests also check the layers by checksum,
 * clamped start points and that a refused load leaves nothing half built.
 */
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdio>
#include <string>
#include <vector>

#include "galaxy/galaxy.h"
#include "galaxy_fixtures.h"
#include "galaxy/mission.h"
#include "galaxy/random.h"

TEST(ParseParams, ReadsSpaceSeparatedFields) {
    const struct {
        const char* text;
        float want[3];
    } cases[] = {
        {"5 1.5 64", {5.0f, 1.5f, 64.0f}},
        {"1  2", {1.0f, 0.0f, 2.0f}},  // an empty field between two spaces is 0
        {"-7.25 1e2 3 99", {-7.25f, 100.0f, 3.0f}},
        {"7", {7.0f, 0.0f, 0.0f}},  // fields past the end read as empty
        {"", {0.0f, 0.0f, 0.0f}},
        {"100.9 -20.5 x", {100.9f, -20.5f, 0.0f}},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        // Filled with -1 so that any field ParseParams failed to write would show.
        float got[3] = {-1.0f, -1.0f, -1.0f};
        ParseParams(&text, got, 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(got[i], c.want[i]) << '"' << c.text << "\" field " << i;
    }
    // Start points truncate toward zero.
    std::string start = "100.9 -20.5";
    float xy[2];
    // Casting to int truncates toward zero, so 100.9 gives 100 and -20.5 gives -20.
    ParseParams(&start, xy, 2);
    EXPECT_EQ(static_cast<int>(xy[0]), 100);
    EXPECT_EQ(static_cast<int>(xy[1]), -20);
}

// m_dir is built before SetUp, which changes the directory, and destroyed after the test, which
// changes it back.
class MissionFiles : public ::testing::Test {
protected:
    // If the directory change failed, the test stops here instead of reading the wrong files.
    void SetUp() override { ASSERT_TRUE(m_dir.Ok()); }
    InFixtureDir m_dir;
};

TEST_F(MissionFiles, StartPointsStopAtTheFirstGapAndTheMissionStaysCurrent) {
    // Only the start points before the first missing index count. The mission read stays the
    // current configuration, so its name can be read afterwards.
    EXPECT_EQ(GetNumPlayers("missions/start_gap.mis"), 2);
    EXPECT_STREQ(get_config_string(nullptr, "name", ""), "Gap");
    EXPECT_EQ(GetNumPlayers("missions/no_start.mis"), 0);
    EXPECT_EQ(GetNumPlayers("missions/tiny.mis"), 2);
}

TEST_F(MissionFiles, LoadsAFixtureMissionEndToEnd) {
    // LoadMission appends the mission's two start points after this one entry, giving 3 in all.
    std::vector<SPoint> points(1);  // the mission's points are appended
    BITMAP *space = nullptr, *subspace = nullptr;
    ASSERT_TRUE(LoadMission("missions/tiny.mis", &points, &space, &subspace)) << GetMissionError();
    EXPECT_STREQ(GetMissionError(), "");
    EXPECT_STREQ(get_config_string(nullptr, "name", ""), "Fixture");
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1].nX, 100);
    EXPECT_EQ(points[1].nY, 1500);
    EXPECT_EQ(points[2].nX, 2000);
    EXPECT_EQ(points[2].nY, 7);
    ASSERT_NE(space, nullptr);
    ASSERT_NE(subspace, nullptr);
    // The turbulence leaves g_nSeed at 1, as PerturbGalaxy does.
    EXPECT_EQ(g_nSeed, 1);

    // The same mission must give the same galaxy on every run and machine:
    // these sums change only if a single pixel of either layer does.
    EXPECT_EQ(LayerChecksum(space), 934929074u) << "space layer changed";
    EXPECT_EQ(LayerChecksum(subspace), 2825299260u) << "subspace layer changed";

    // And the turbulence really moved something.
    BITMAP* plain = CreateGalaxy("missions/shape.png");
    EXPECT_NE(LayerChecksum(plain), LayerChecksum(space));
    destroy_bitmap(plain);
    destroy_bitmap(space);
    destroy_bitmap(subspace);
}

TEST_F(MissionFiles, NoTurbulenceLeavesTheEnlargedImage) {
    std::vector<SPoint> points;
    BITMAP *space = nullptr, *subspace = nullptr;
    ASSERT_TRUE(LoadMission("missions/flat.mis", &points, &space, &subspace)) << GetMissionError();
    BITMAP* want = CreateGalaxy("missions/grey128.png");
    EXPECT_EQ(LayerChecksum(space), LayerChecksum(want));
    // 2031 is the last pixel inside the covered square. Grey 128 gives level 50 there, and white
    // gives 99 in the subspace layer.
    EXPECT_EQ(space->line[2031][2031], 50);
    EXPECT_EQ(subspace->line[0][0], 99);
    ASSERT_EQ(points.size(), 1u);
    destroy_bitmap(want);
    destroy_bitmap(space);
    destroy_bitmap(subspace);

    SMission mission;
    ASSERT_TRUE(ReadMission("missions/flat.mis", &mission));
    // A mission without a name key reads as "Unnamed".
    EXPECT_EQ(mission.sName, "Unnamed");
    EXPECT_FALSE(mission.space.bPerturb);
    EXPECT_EQ(mission.subspace.sImagePath, "missions/white.png");
}

TEST_F(MissionFiles, ReadsTheTurbulenceNumbers) {
    SMission mission;
    ASSERT_TRUE(ReadMission("missions/tiny.mis", &mission)) << GetMissionError();
    EXPECT_EQ(mission.sName, "Fixture");
    ASSERT_TRUE(mission.space.bPerturb);
    // The five space_perturb numbers in order: seed, amplitude, scale, persistence and octaves.
    EXPECT_EQ(mission.space.perturb.nSeed, 3);
    EXPECT_EQ(mission.space.perturb.fAmplitude, 24.0f);
    EXPECT_EQ(mission.space.perturb.nScale, 64);
    EXPECT_EQ(mission.space.perturb.fPersistence, 0.5f);
    EXPECT_EQ(mission.space.perturb.nOctaves, 4);
    EXPECT_EQ(mission.subspace.perturb.fPersistence, 0.6f);
}

// A start point outside the world is no reason to refuse a mission: it is
// brought to the world's nearest edge.
TEST_F(MissionFiles, StartPointsOutsideTheWorldAreBroughtIn) {
    SMission mission;
    ASSERT_TRUE(ReadMission("missions/start_outside.mis", &mission)) << GetMissionError();
    const int last = WORLD_SIZE - 1;
    // Each coordinate is clamped into the range 0 to WORLD_SIZE-1.
    const SPoint want[] = {{100, 0}, {last, last}, {last, 0}};
    ASSERT_EQ(mission.vStartPoints.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mission.vStartPoints[i].nX, want[i].nX) << "start" << i;
        EXPECT_EQ(mission.vStartPoints[i].nY, want[i].nY) << "start" << i;
    }
}

TEST_F(MissionFiles, BadMissionsAreRefusedWithAReason) {
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"missions/does_not_exist.mis", "cannot read the mission file"},
        {"missions/missing_image.mis", "cannot load the image \"missions/nothere.png\""},
        {"missions/no_space_file.mis", "space_file is missing"},
        {"missions/no_subspace_file.mis", "subspace_file is missing"},
        {"missions/small_image.mis", "is 100 by 90 pixels; shape images need at least 128 by 128"},
        {"missions/no_start.mis", "no start point"},
        {"missions/start_one_number.mis", "start0 needs 2 numbers (x y)"},
        {"missions/short_perturb.mis", "space_perturb needs 5 numbers"},
        {"missions/negative_seed.mis", "subspace_perturb: the seed must be a whole number, 0 or more"},
        {"missions/zero_scale.mis", "space_perturb: the scale must be at least 1"},
        {"missions/too_many_octaves.mis", "space_perturb: the octaves must be 0 to 20"},
        {"missions/not_a_number.mis", "space_perturb: \"lots\" is not a number"},
        {"missions/huge_number.mis", "space_perturb: \"1e40\" is not a number"},
        {"missions/absolute_path.mis", "images must be inside missions/"},
        {"missions/dotdot_path.mis", "images must be inside missions/"},
    };
    for (const auto& c : cases) {
        // CheckMission and LoadMission must both refuse the file and give the same reason.
        EXPECT_FALSE(CheckMission(c.file)) << c.file;
        EXPECT_NE(std::string(GetMissionError()).find(c.reason), std::string::npos)
            << c.file << ": " << GetMissionError();

        std::vector<SPoint> points;
        // A non-null pointer that is never dereferenced. It shows whether LoadMission sets both
        // layers to nullptr on refusal.
        BITMAP* space = reinterpret_cast<BITMAP*>(&points);  // must be overwritten
        BITMAP* subspace = space;
        EXPECT_FALSE(LoadMission(c.file, &points, &space, &subspace)) << c.file;
        EXPECT_TRUE(points.empty());
        EXPECT_EQ(space, nullptr);
        EXPECT_EQ(subspace, nullptr);
        EXPECT_NE(std::string(GetMissionError()).find(c.reason), std::string::npos) << c.file;
    }
    // A good mission clears the reason left by the refusals above.
    EXPECT_TRUE(CheckMission("missions/tiny.mis"));
    EXPECT_STREQ(GetMissionError(), "");
}

TEST_F(MissionFiles, BinaryJunkIsRefusedNotCrashedOn) {
    const std::string junk = testing::TempDir() + "/junk.mis";
    std::FILE* f = std::fopen(junk.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // 20000 bytes of non-text data, followed by lines that look valid but name a file made of
    // printf conversions.
    for (int i = 0; i < 20000; ++i) std::fputc((i * 7919) % 256, f);
    std::fputs("\nstart0 = 5 5\nspace_file = %s%n%x\n", f);
    std::fclose(f);
    EXPECT_FALSE(CheckMission(junk.c_str()));
    EXPECT_STRNE(GetMissionError(), "");
}
