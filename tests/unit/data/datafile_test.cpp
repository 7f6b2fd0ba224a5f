// data.dat as the build makes it: the game reaches every object by its index,
// so the order, the types and the contents are checked here.
#include <allegro.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "shared/assets.h"

namespace {

// Pairs an index from the asset header with the name its packed object must carry, so that a build
// that reorders objects fails by name.
struct CatalogueEntry {
    int index;
    const char* name;  // the source file the build packed at that index
};

// One entry for each of the twenty objects, in index order; the tests walk it to reach every sound
// and both pictures, and IsPicture decides which type each entry must have.
const CatalogueEntry kCatalogue[] = {
    {SND_CLICK, "00_click.wav"},
    {SND_PLANET_DESTROYED, "01_planet_destroyed.wav"},
    {SND_GAME_OVER, "02_game_over.wav"},
    {SND_GENERATOR_BUILT, "03_generator_built.wav"},
    {BMP_MOUSE_CURSOR, "04_mouse_cursor.bmp"},
    {SND_HIT, "05_hit.wav"},
    {SND_ACTION_END, "06_action_end.wav"},
    {SND_WORMHOLE, "07_wormhole.wav"},
    {BMP_TITLE, "08_title.bmp"},
    {SND_WAVE_SPACE, "09_wave_space.wav"},
    {SND_WAVE_SUBSPACE, "10_wave_subspace.wav"},
    {SND_SHIELD_BUILT, "11_shield_built.wav"},
    {SND_CHAT, "12_chat.wav"},
    {SND_BOMB_SPACE, "13_bomb_space.wav"},
    {SND_BOMB_SUBSPACE, "14_bomb_subspace.wav"},
    {SND_BOMB_EXPLODE, "15_bomb_explode.wav"},
    {SND_BURST, "16_burst.wav"},
    {SND_PROBE_LAUNCH, "17_probe_launch.wav"},
    {SND_PROBE_SHOT, "18_probe_shot.wav"},
    {SND_NPC_GONE, "19_npc_gone.wav"},
};

// Only these two indices hold bitmaps; every other catalogue index is expected to be a sample.
bool IsPicture(int index) { return index == BMP_MOUSE_CURSOR || index == BMP_TITLE; }

class DataFileTest : public ::testing::Test {
protected:
    // Loaded once for the whole suite and shared by every test; a failed load leaves null, which
    // SetUp turns into a failure of each test instead of a crash.
    static void SetUpTestSuite() { s_pData = load_datafile(STARMATTER_GAME_DIR "/data.dat"); }
    static void TearDownTestSuite() {
        if (s_pData) unload_datafile(s_pData);
        s_pData = nullptr;
    }
    // An ASSERT in SetUp stops the test body, so no test indexes a null datafile.
    void SetUp() override { ASSERT_NE(s_pData, nullptr) << "cannot load " STARMATTER_GAME_DIR "/data.dat"; }

    // The picture at `index`, or null when the object there is no bitmap.
    static BITMAP* Picture(int index) {
        // No bounds check: callers pass catalogue indices, which the first test shows lie below
        // the object count.
        const DATAFILE& obj = s_pData[index];
        return obj.type == DAT_BITMAP ? static_cast<BITMAP*>(obj.dat) : nullptr;
    }

    // Owned by the suite: set in SetUpTestSuite, freed and reset in TearDownTestSuite.
    static DATAFILE* s_pData;
};

DATAFILE* DataFileTest::s_pData = nullptr;

// Sample values as signed offsets from silence, in parts of full scale.
std::vector<double> Levels(const SAMPLE* s) {
    std::vector<double> out;
    // len counts values per channel, so stereo doubles how many values are stored; the sound test
    // separately expects mono.
    unsigned long n = s->len * (s->stereo ? 2 : 1);
    for (unsigned long i = 0; i < n; i++) {
        // Allegro stores samples unsigned with silence at the midpoint: an 8-bit 192 becomes (192
        // - 128) / 128 = 0.5, and a 16-bit 0 becomes -1.0.
        if (s->bits == 8)
            out.push_back((static_cast<const unsigned char*>(s->data)[i] - 128) / 128.0);
        else
            out.push_back((static_cast<const unsigned short*>(s->data)[i] - 32768) / 32768.0);
    }
    return out;
}

TEST_F(DataFileTest, HoldsTheTwentyObjectsInCatalogueOrder) {
    int count = 0;
    while (s_pData[count].type != DAT_END) count++;
    // The EXPECT reports a wrong count and goes on; the ASSERT stops only when there are too few
    // objects, since the catalogue loop would then index past the DAT_END terminator.
    EXPECT_EQ(count, NUM_ASSETS);
    ASSERT_GE(count, NUM_ASSETS);

    for (const CatalogueEntry& e : kCatalogue) {
        SCOPED_TRACE(e.name);
        const DATAFILE& obj = s_pData[e.index];
        EXPECT_EQ(obj.type, IsPicture(e.index) ? DAT_BITMAP : DAT_SAMPLE);
        // DAT_NAME holds the packed source file's name, so two sounds swapped with each other are
        // caught here although their types still match.
        EXPECT_STREQ(get_datafile_property(&obj, DAT_NAME), e.name);
        EXPECT_NE(obj.dat, nullptr);
    }
    const char* why = nullptr;
    // The real file must pass CheckDataFile; why is printed only when it explains a refusal.
    EXPECT_TRUE(CheckDataFile(s_pData, &why)) << (why ? why : "");
}

TEST_F(DataFileTest, EverySoundIsAudibleShortMonoAndStartsAndEndsQuietly) {
    for (const CatalogueEntry& e : kCatalogue) {
        if (IsPicture(e.index)) continue;
        SCOPED_TRACE(e.name);
        // ASSERT leaves the test at the first object that is no sample, because the cast below
        // would then be wrong.
        ASSERT_EQ(s_pData[e.index].type, DAT_SAMPLE);
        const SAMPLE* s = static_cast<const SAMPLE*>(s_pData[e.index].dat);
        ASSERT_TRUE(s->bits == 8 || s->bits == 16);
        EXPECT_EQ(s->stereo, 0);  // positional sound pans it
        ASSERT_GT(s->freq, 0);
        // Duration is frames over rate: 11025 frames at 22050 Hz give 0.5 s, inside the accepted
        // 0.05 to 1.5.
        double seconds = static_cast<double>(s->len) / s->freq;
        EXPECT_GE(seconds, 0.05);
        EXPECT_LE(seconds, 1.5);

        std::vector<double> v = Levels(s);
        ASSERT_FALSE(v.empty());
        double peak = 0;
        // Peak of the absolute level over every value; above 0.2 means some value reaches a fifth
        // of full scale.
        for (double x : v) peak = std::max(peak, std::abs(x));
        EXPECT_GT(peak, 0.2);
        // A sound that starts or stops away from silence clicks.
        EXPECT_LT(std::abs(v.front()), 0.02);
        EXPECT_LT(std::abs(v.back()), 0.02);
    }
}

TEST_F(DataFileTest, CursorTipIsTheTopLeftPixelOnATransparentGround) {
    BITMAP* cursor = Picture(BMP_MOUSE_CURSOR);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(bitmap_color_depth(cursor), 8);
    // Accepted sizes are 8 to 32 wide and 12 to 32 high.
    EXPECT_TRUE(cursor->w >= 8 && cursor->w <= 32 && cursor->h >= 12 && cursor->h <= 32)
        << cursor->w << "x" << cursor->h;
    // Colour 0 is the masked ground: the tip at (0, 0) must be opaque, the top-right and
    // bottom-right corners transparent.
    EXPECT_NE(getpixel(cursor, 0, 0), 0);
    EXPECT_EQ(getpixel(cursor, cursor->w - 1, 0), 0);
    EXPECT_EQ(getpixel(cursor, cursor->w - 1, cursor->h - 1), 0);
}

TEST_F(DataFileTest, TitleFitsItsMenuSlotWithTransparentCornersAndBrightLetters) {
    BITMAP* title = Picture(BMP_TITLE);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(bitmap_color_depth(title), 8);
    // The menu gives it a slot 100 high on a screen at least 640 wide.
    EXPECT_TRUE(title->w >= 300 && title->w <= 500 && title->h <= 100) << title->w << "x" << title->h;
    // Each corner as (x, y); all four must be colour 0.
    const int corners[4][2] = {{0, 0}, {title->w - 1, 0}, {0, title->h - 1}, {title->w - 1, title->h - 1}};
    for (const auto& c : corners) EXPECT_EQ(getpixel(title, c[0], c[1]), 0) << c[0] << "," << c[1];

    int highlights = 0, beyond = 0;
    for (int y = 0; y < title->h; y++)
        for (int x = 0; x < title->w; x++) {
            int p = getpixel(title, x, y);
            // Pixels of 100 to 128 count as bright letters; more than a tenth of the area must be
            // such, so a 400 by 80 title needs over 3200.
            if (p >= 100 && p <= 128) highlights++;
            if (p > 128) beyond++;
        }
    EXPECT_GT(highlights, title->w * title->h / 10);
    EXPECT_EQ(beyond, 0);  // above 128 lies the inverse map's range, not a picture's
}

TEST_F(DataFileTest, CheckDataFileRefusesShortAndMistypedFiles) {
    // Builds a fresh array of the first count objects plus a DAT_END terminator; the copies share
    // the loaded objects' data pointers, so nothing here frees them.
    auto copy = [](int count) {
        std::vector<DATAFILE> v(s_pData, s_pData + count);
        v.push_back(DATAFILE{nullptr, DAT_END, 0, nullptr});
        return v;
    };
    std::vector<DATAFILE> empty = copy(0);
    std::vector<DATAFILE> short_file = copy(NUM_ASSETS - 1);
    std::vector<DATAFILE> picture_for_sound = copy(NUM_ASSETS);
    // The count stays right while a bitmap sits at a sound's index and a sample at the cursor's.
    std::swap(picture_for_sound[SND_CLICK], picture_for_sound[BMP_MOUSE_CURSOR]);
    std::vector<DATAFILE> sound_for_picture = copy(NUM_ASSETS);
    std::swap(sound_for_picture[BMP_TITLE], sound_for_picture[SND_WAVE_SPACE]);
    std::vector<DATAFILE> missing_object = copy(NUM_ASSETS);
    // Only the copy's pointer is cleared; the loaded sample itself is untouched.
    missing_object[SND_NPC_GONE].dat = nullptr;

    struct Case {
        const char* label;
        const DATAFILE* data;
    } cases[] = {
        {"empty", empty.data()},
        {"19 objects", short_file.data()},
        {"picture where a sound belongs", picture_for_sound.data()},
        {"sound where a picture belongs", sound_for_picture.data()},
        {"object without data", missing_object.data()},
    };
    for (const Case& c : cases) {
        const char* why = nullptr;
        EXPECT_FALSE(CheckDataFile(c.data, &why)) << c.label;
        // Every refusal must also come with a reason.
        EXPECT_NE(why, nullptr) << c.label;
    }
}

// What the player is told by LoadDataFile, the start-up's way in: a missing
// file with the system's reason, and the compressed files that never reach
// Allegro's decompression (it reads outside its buffers on damaged data).
// Truncated and damaged files are DatafileCheck's tests.
TEST(LoadDataFile, SaysWhyAFileIsMissingOrCompressedAndLoadsTheShippedOne) {
    // mkdtemp replaces the X's in place, so folder then names the directory it made.
    char folder[] = "/tmp/starmatter-datafile-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // Returns the path, so that a case names its file while creating it.
    auto write = [&](const char* name, const std::string& bytes) {
        std::string path = std::string(folder) + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    };
    // Four bytes, most significant first: 20 gives 00 00 00 14, and -8 gives ff ff ff f8.
    auto be = [](long v) {
        std::string b(4, '\0');
        for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
        return b;
    };
    // The start that the object cases build on, with NUM_ASSETS as the object count.
    const std::string header = "slh.ALL." + be(NUM_ASSETS);
    struct Case {
        std::string path;
        const char* says;
    } cases[] = {
        {std::string(folder) + "/absent.dat", "cannot read"},
        {write("packed.dat", "slh!" + std::string(64, 'x')), "is compressed"},
        {write("packed_object.dat", header + "SAMP" + be(-8) + be(8) + std::string(8, 'x')),
         "holds a compressed object"},
        {write("end_type.dat", header + be(-1) + be(0) + be(0)), "neither a sound nor a picture"},
        // Allegro would read 16 bytes of this 8-byte body, into what follows.
        {write("sizes_differ.dat", header + "SAMP" + be(8) + be(16) + std::string(8, 'x')), "damaged at object 0"},
        {write("text.dat", "this is no datafile\n"), "not an Allegro datafile"},
    };
    for (const Case& c : cases) {
        std::string why;
        DATAFILE* data = LoadDataFile(c.path.c_str(), &why);
        // Every case must fail; a file that loads anyway is still freed.
        EXPECT_EQ(data, nullptr) << c.path;
        if (data) unload_datafile(data);
        // Only a part of the reason is matched, so the wording around it can change.
        EXPECT_NE(why.find(c.says), std::string::npos) << c.path << ": " << why;
        // Each file is removed, the absent one included, so that rmdir finds the folder empty.
        std::remove(c.path.c_str());
    }
    std::string why;
    // The shipped file must load through the same function.
    DATAFILE* data = LoadDataFile(STARMATTER_GAME_DIR "/data.dat", &why);
    EXPECT_NE(data, nullptr) << why;
    if (data) unload_datafile(data);
    rmdir(folder);
}

}  // namespace
