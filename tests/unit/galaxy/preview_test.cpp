/*
 * Tests the galaxy preview code directly and through the starmatter-galaxy tool run as a child
 * process. WriteLayerPgm must store each 8-bit level raw in a binary PGM. CreateMissionPreview
 * must place the space and subspace layers side by side and mark each start point on both halves.
 * The tool tests compare its files with what LoadMission builds and check its exit codes, which
 * are 1 for a bad mission or palette and 2 for a bad command line.
 */
#include <gtest/gtest.h>

#include <allegro.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "galaxy/galaxy.h"
#include "galaxy/preview.h"
#include "galaxy_fixtures.h"
#include "gfx/page.h"

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, so the size
// checks below fail instead of crashing.
std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

struct SRun {
    int nExit;
    std::string sOut;
};

// Runs the preview tool with `args`, stdout and stderr together.
SRun RunTool(const std::string& args) {
    // One log per process and call: ctest runs tests side by side.
    static int calls = 0;
    // The pid separates concurrent test processes and the counter separates calls within one
    // process, e.g. pid 4711 gives galaxy_tool_4711_1.log, then _2.log.
    const std::string log = testing::TempDir() + "/galaxy_tool_" + std::to_string(getpid()) + "_" +
                            std::to_string(++calls) + ".log";
    // The shell redirection merges both streams into the log, so the tests can search the tool's
    // messages and usage text in one string.
    const std::string cmd = STARMATTER_GAME_DIR "/starmatter-galaxy " + args + " > " + log + " 2>&1";
    const int status = std::system(cmd.c_str());
    // A tool killed by a signal does not exit normally, so it is reported as -1, a code the tests
    // never expect.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(log)};
}

}  // namespace

TEST(Preview, PgmHoldsTheLevelsUnchanged) {
    BITMAP* layer = create_bitmap_ex(8, 3, 2);
    const unsigned char levels[] = {0, 1, 99, 50, 7, 98};
    // Index i fills row i / 3 and column i % 3, e.g. i = 4 sets row 1, column 1 to 7.
    for (int i = 0; i < 6; ++i) layer->line[i / 3][i % 3] = levels[i];
    const std::string path = testing::TempDir() + "/layer.pgm";
    ASSERT_TRUE(WriteLayerPgm(path.c_str(), layer));
    // The header declares a maximum of 255, yet levels such as 99 must come back unscaled, byte
    // for byte after the header.
    EXPECT_EQ(ReadFile(path), std::string("P5\n3 2\n255\n") + std::string(reinterpret_cast<const char*>(levels), 6));
    // A path in a directory that does not exist must make the writer report failure.
    EXPECT_FALSE(WriteLayerPgm("/nonexistent-dir/layer.pgm", layer));
    destroy_bitmap(layer);
}

TEST(Preview, PutsTheLayersSideBySideAndMarksStartPoints) {
    BITMAP* space = create_bitmap_ex(8, 300, 200);
    BITMAP* subspace = create_bitmap_ex(8, 300, 200);
    clear_to_color(space, 10);
    clear_to_color(subspace, 20);
    const std::vector<SPoint> points = {{150, 120}, {290, 5}};
    BITMAP* preview = CreateMissionPreview(space, subspace, points);
    ASSERT_NE(preview, nullptr);
    // Two 300-wide layers side by side give 600 by 200.
    EXPECT_EQ(preview->w, 600);
    EXPECT_EQ(preview->h, 200);
    // Pixel (150, 190) lies on the left half, (450, 190) on the right half, each showing its
    // layer's fill colour.
    EXPECT_EQ(getpixel(preview, 150, 190), 10);  // away from marks and captions
    EXPECT_EQ(getpixel(preview, 450, 190), 20);
    // The centre dot and the ring of each point, on both halves.
    for (const SPoint& p : points)
        for (int half = 0; half < 2; ++half) {
            // Adding 300 moves the same start point onto the right half; the second check looks 28
            // pixels below the centre, on the ring.
            EXPECT_EQ(getpixel(preview, half * 300 + p.nX, p.nY), COL_PLANET);
            EXPECT_EQ(getpixel(preview, half * 300 + p.nX, p.nY + 28), COL_PLANET);
        }
    // A missing layer yields no preview.
    EXPECT_EQ(CreateMissionPreview(nullptr, subspace, points), nullptr);
    destroy_bitmap(preview);
    destroy_bitmap(space);
    destroy_bitmap(subspace);
}

TEST(PreviewTool, WritesTheLayersTheGameBuilds) {
    const std::string out = testing::TempDir() + "/galaxy_tool_out";
    const SRun run = RunTool("--data-dir " STARMATTER_SOURCE_DIR "/tests/fixtures missions/tiny.mis " + out);
    ASSERT_EQ(run.nExit, 0) << run.sOut;
    EXPECT_NE(run.sOut.find("mission: Fixture"), std::string::npos) << run.sOut;
    // The tool's report must include the mission name, the first start point and the turbulence
    // line.
    EXPECT_NE(run.sOut.find("start1 = 2000 7"), std::string::npos) << run.sOut;
    EXPECT_NE(run.sOut.find("space turbulence:"), std::string::npos) << run.sOut;

    // The relative mission path below is loaded from the fixture directory, as the tool loaded it
    // through --data-dir.
    InFixtureDir dir;
    ASSERT_TRUE(dir.Ok());
    std::vector<SPoint> points;
    BITMAP *space = nullptr, *subspace = nullptr;
    ASSERT_TRUE(LoadMission("missions/tiny.mis", &points, &space, &subspace));
    const std::string header = "P5\n2048 2048\n255\n";
    const std::string spacePgm = ReadFile(out + "/space.pgm");
    const std::string subspacePgm = ReadFile(out + "/subspace.pgm");
    // One byte per pixel: the header plus 2048 × 2048 = 4194304 bytes.
    ASSERT_EQ(spacePgm.size(), header.size() + 2048u * 2048u);
    ASSERT_EQ(subspacePgm.size(), header.size() + 2048u * 2048u);
    EXPECT_EQ(spacePgm.compare(0, header.size(), header), 0);
    // A step of 97 samples 22 rows, from 0 to 2037, keeping the byte comparison short; ASSERT
    // stops at the first differing row.
    for (int y = 0; y < 2048; y += 97) {
        // Each bitmap row is read through line[y], so the comparison does not depend on how the
        // rows are laid out in memory.
        ASSERT_EQ(spacePgm.compare(header.size() + 2048u * y, 2048, reinterpret_cast<char*>(space->line[y]), 2048), 0);
        ASSERT_EQ(subspacePgm.compare(header.size() + 2048u * y, 2048, reinterpret_cast<char*>(subspace->line[y]), 2048), 0);
    }
    destroy_bitmap(space);
    destroy_bitmap(subspace);

    PALETTE pal;
    BITMAP* preview = load_bitmap((out + "/preview.png").c_str(), pal);
    ASSERT_NE(preview, nullptr);
    // The preview of two 2048-square layers is 4096 wide.
    EXPECT_EQ(preview->w, 4096);
    EXPECT_EQ(preview->h, 2048);
    destroy_bitmap(preview);
}

TEST(PreviewTool, RefusesBadMissionsAndBadCommandLines) {
    const std::string out = testing::TempDir() + "/galaxy_tool_bad";
    SRun run = RunTool("--data-dir " STARMATTER_SOURCE_DIR "/tests/fixtures missions/zero_scale.mis " + out);
    EXPECT_EQ(run.nExit, 1);
    EXPECT_NE(run.sOut.find("the scale must be at least 1"), std::string::npos) << run.sOut;

    run = RunTool("--data-dir " STARMATTER_SOURCE_DIR "/tests/fixtures missions/flat.mis " + out +
                  " --palette /nonexistent.png");
    EXPECT_EQ(run.nExit, 1);
    EXPECT_NE(run.sOut.find("cannot load the palette image"), std::string::npos) << run.sOut;

    // Without an output folder the command line is incomplete and the tool prints its usage with
    // code 2.
    run = RunTool("missions/flat.mis");  // no output folder
    EXPECT_EQ(run.nExit, 2);
    EXPECT_NE(run.sOut.find("usage: starmatter-galaxy"), std::string::npos) << run.sOut;
    // An unknown option is also a command-line error, code 2.
    run = RunTool("--frobnicate a b");
    EXPECT_EQ(run.nExit, 2);
}
