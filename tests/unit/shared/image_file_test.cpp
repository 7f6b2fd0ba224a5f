#include "shared/image_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// A PCX without its 256-colour table sets only the 16 colours of its header:
// the rest of the palette must come back black, not as whatever the
// caller's memory held (the galaxy of a mission depends on it).
TEST(LoadImageFile, ColoursTheFileDoesNotSetAreBlack) {
    char folder[] = "/tmp/starmatter-image-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/short.pcx";
    PALETTE written;
    for (int i = 0; i < PAL_SIZE; ++i) written[i].r = written[i].g = written[i].b = 40;
    BITMAP* image = create_bitmap_ex(8, 4, 4);
    clear_to_color(image, 200);
    ASSERT_EQ(save_bitmap(path.c_str(), image, written), 0);
    destroy_bitmap(image);
    // Cut off the table: its 0x0C marker and 768 bytes at the end.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 769);

    PALETTE pal;
    for (int i = 0; i < PAL_SIZE; ++i) pal[i].r = pal[i].g = pal[i].b = 63;
    BITMAP* loaded = LoadImageFile(path.c_str(), pal);
    ASSERT_NE(loaded, nullptr);
    destroy_bitmap(loaded);
    for (int i = 16; i < PAL_SIZE; ++i) {
        EXPECT_EQ(pal[i].r + pal[i].g + pal[i].b, 0) << "colour " << i;
    }
    std::remove(path.c_str());
    rmdir(folder);
}

}  // namespace
