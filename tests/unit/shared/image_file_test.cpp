#include "shared/image_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// Allegro's readers write outside their buffers when a header lies: such
// files must never reach them. Each case patches a header field of a file
// Allegro itself wrote (which loads) into a lie.
TEST(LoadImageFile, ReadsPlainImagesAndRefusesHeadersAllegroWouldTrust) {
    char folder[] = "/tmp/starmatter-image-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder;
    PALETTE grey;
    for (int i = 0; i < PAL_SIZE; ++i) grey[i].r = grey[i].g = grey[i].b = static_cast<unsigned char>(i / 4);
    BITMAP* image = create_bitmap_ex(8, 130, 129);
    clear_to_color(image, 7);
    auto bytesOf = [&](const char* ext) {
        const std::string path = dir + "/plain." + ext;
        EXPECT_EQ(save_bitmap(path.c_str(), image, grey), 0) << ext;
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string bmp = bytesOf("bmp"), pcx = bytesOf("pcx"), tga = bytesOf("tga");
    destroy_bitmap(image);
    auto patched = [](std::string bytes, size_t at, std::string with) { return bytes.replace(at, with.size(), with); };
    const std::string le4max("\xff\xff\xff\x7f", 4), le4neg("\xf6\xff\xff\xff", 4);
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"plain.bmp", bmp, true},
        {"plain.pcx", pcx, true},
        {"plain.tga", tga, true},
        {"plain.lbm", bmp, false},  // a reader the game does not use
        {"neg_width.bmp", patched(bmp, 18, le4neg), false},
        {"top_down.bmp", patched(bmp, 22, le4neg), false},
        {"huge.bmp", patched(bmp, 18, le4max), false},
        {"rle8.bmp", patched(bmp, 30, std::string("\x01", 1)), false},
        {"colours_past_256.bmp", patched(bmp, 10, std::string("\x00\x10\x00\x00", 4)), false},
        {"os2.bmp", patched(bmp, 14, std::string("\x0c\x00\x00\x00", 4)), false},
        {"xmax_before_xmin.pcx", patched(pcx, 4, std::string("\x00\x10", 2)), false},
        {"three_planes.pcx", patched(pcx, 65, std::string("\x03", 1)), false},
        {"short_lines.pcx", patched(pcx, 66, std::string("\x02\x00", 2)), false},
        {"rle.tga", patched(tga, 2, std::string("\x09", 1)), false},
        {"map_past_256.tga", patched(tga, 5, std::string("\x2c\x01", 2)), false},
        {"zero_width.tga", patched(tga, 12, std::string("\x00\x00", 2)), false},
        {"cut.bmp", bmp.substr(0, 20), false},
    };
    for (const Case& c : cases) {
        const std::string path = dir + "/" + c.name;
        std::ofstream(path, std::ios::binary) << c.bytes;
        PALETTE pal;
        BITMAP* loaded = LoadImageFile(path.c_str(), pal);
        EXPECT_EQ(loaded != nullptr, c.loads) << c.name;
        if (loaded) destroy_bitmap(loaded);
        std::remove(path.c_str());
    }
    for (const char* ext : {"bmp", "pcx", "tga"}) std::remove((dir + "/plain." + ext).c_str());
    rmdir(folder);
}

}  // namespace
