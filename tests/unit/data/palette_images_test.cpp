// The shipped palette images: the game mixes colours by index arithmetic, so
// every palette must run from black upward without a jump, and the few
// indices that carry a meaning must stay apart.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const char* const kPaletteDir = STARMATTER_SOURCE_DIR "/data/palettes";

// Perceived brightness of an Allegro palette entry (components 0..63).
double Brightness(const RGB& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

std::vector<std::string> PaletteFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(kPaletteDir))
        if (entry.path().extension() == ".bmp") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// Distance of two entries in Allegro's 6-bit components, the colours the
// screen shows.
double Distance(const RGB& a, const RGB& b) {
    const double dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

struct SLoadedPalette {
    std::string file;
    std::vector<RGB> colours;
};

std::vector<SLoadedPalette> LoadShipped() {
    std::vector<SLoadedPalette> out;
    for (const std::string& file : PaletteFiles()) {
        PALETTE pal;
        BITMAP* image = load_bitmap(file.c_str(), pal);
        EXPECT_NE(image, nullptr) << file;
        if (!image) continue;
        EXPECT_EQ(bitmap_color_depth(image), 8) << file;
        destroy_bitmap(image);
        out.push_back({file, std::vector<RGB>(pal, pal + PAL_SIZE)});
    }
    EXPECT_GE(out.size(), 4u);
    return out;
}

// Sums, differences and blends of indices must land on colours that look
// intended: 0..127 is one ramp from black upward with no step much larger
// than the usual one, as between the field's levels and the text above them.
TEST(PaletteImages, EachRunsFromBlackToBrightWithoutAJump) {
    for (const SLoadedPalette& p : LoadShipped()) {
        SCOPED_TRACE(p.file);
        const std::vector<RGB>& pal = p.colours;
        EXPECT_EQ(Brightness(pal[0]), 0.0);
        for (int i = 1; i < 128; i++) EXPECT_GE(Brightness(pal[i]), Brightness(pal[i - 1])) << "index " << i;
        EXPECT_GT(Brightness(pal[127]), 55.0);  // of 63

        std::vector<double> steps;
        for (int i = 1; i < 128; i++) steps.push_back(Distance(pal[i - 1], pal[i]));
        std::vector<double> sorted = steps;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted[sorted.size() / 2];
        ASSERT_GT(median, 0.0);
        for (size_t i = 0; i < steps.size(); i++)
            EXPECT_LE(steps[i], 3 * median) << "from index " << i << " to " << i + 1;

        // What the inverse map yields (129..255) is never murky.
        for (int i = 129; i < 256; i++) EXPECT_GE(Brightness(pal[i]), Brightness(pal[40])) << "index " << i;
    }
}

// The score table marks the player's row in 128 among rows in 110, and a
// destroyed planet's score in 50; the end panel's lines are 110 over a
// panel that darkens the picture by 30. Each must read apart at a glance.
TEST(PaletteImages, TheFixedIndicesReadApart) {
    for (const SLoadedPalette& p : LoadShipped()) {
        SCOPED_TRACE(p.file);
        const std::vector<RGB>& pal = p.colours;
        EXPECT_GE(Distance(pal[128], pal[110]), 20.0) << "the player's row among the others";
        EXPECT_GE(Distance(pal[128], pal[50]), 20.0) << "the player's row and a destroyed planet's score";
        EXPECT_GE(Distance(pal[110], pal[50]), 20.0) << "a score and a destroyed planet's score";
        // 128 is on no ramp: an accent, not one more shade of the text.
        for (int i = 0; i < 128; i++) EXPECT_GE(Distance(pal[128], pal[i]), 20.0) << "index " << i;
        // The brightest a panel leaves beneath it (a flash's 128 less 30).
        EXPECT_GE(Brightness(pal[110]) - Brightness(pal[98]), 6.0) << "end panel text over a darkened flash";
    }
}

TEST(PaletteImages, EveryShippedPaletteIsItsOwn) {
    const std::vector<SLoadedPalette> seen = LoadShipped();
    for (size_t a = 0; a < seen.size(); a++)
        for (size_t b = a + 1; b < seen.size(); b++)
            EXPECT_NE(std::memcmp(seen[a].colours.data(), seen[b].colours.data(), sizeof(RGB) * PAL_SIZE), 0)
                << seen[a].file << " and " << seen[b].file << " are the same palette";
}

}  // namespace
