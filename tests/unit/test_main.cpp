// Unit tests run headless: Allegro with the null system driver, 8-bit colour,
// memory bitmaps only. No display, no sound card.
#include <allegro.h>
#include <cerrno>
#include <loadpng.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 2;
    set_color_depth(8);
    register_png_file_type();
    return RUN_ALL_TESTS();
}
