// The shipped palette images: the game mixes colours by index arithmetic, so
// every palette must run from black upward and keep its text colours bright.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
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

TEST(PaletteImages, EachLoadsAndRunsFromBlackToBrightWithReadableHighlights) {
    std::vector<std::string> files = PaletteFiles();
    EXPECT_GE(files.size(), 4u);

    std::vector<std::vector<RGB>> seen;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        PALETTE pal;
        BITMAP* image = load_bitmap(file.c_str(), pal);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(bitmap_color_depth(image), 8);
        destroy_bitmap(image);

        EXPECT_EQ(Brightness(pal[0]), 0.0);
        for (int i = 1; i < 100; i++) EXPECT_GE(Brightness(pal[i]), Brightness(pal[i - 1])) << "index " << i;
        EXPECT_GT(Brightness(pal[99]), 40.0);  // of 63

        // Text, guides, hover and planets (100..128) stand out over most of
        // the field; what the inverse map yields (129..255) is never murky.
        for (int i = 100; i <= 128; i++) EXPECT_GE(Brightness(pal[i]), Brightness(pal[85])) << "index " << i;
        for (int i = 129; i < 256; i++) EXPECT_GE(Brightness(pal[i]), Brightness(pal[40])) << "index " << i;

        seen.emplace_back(pal, pal + PAL_SIZE);
    }
    for (size_t a = 0; a < seen.size(); a++)
        for (size_t b = a + 1; b < seen.size(); b++)
            EXPECT_NE(std::memcmp(seen[a].data(), seen[b].data(), sizeof(RGB) * PAL_SIZE), 0)
                << files[a] << " and " << files[b] << " are the same palette";
}

}  // namespace
