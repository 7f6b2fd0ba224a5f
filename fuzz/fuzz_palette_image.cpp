// A file dropped into palettes/, stored under every image extension so that
// each of Allegro's loaders reads it, then the start-up's palette loading with
// no palette keys (the folder is scanned). Whatever the files hold, the game
// must end up with at least one palette, one in use, and every colour in the
// 6-bit range the screen's palette tables are indexed by.
#include <string>

#include "fuzz_support.h"
#include "galaxy/palette.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const char* ext : fuzz::kImageExtensions)
        fuzz::WriteFile(std::string("palettes/fuzz.") + ext, data, size);
    set_config_data("", 0);
    LoadPalettes();
    const int count = GetPaletteCount();
    if (count < 1 || count > 4) fuzz::Fault("palette count " + std::to_string(count));
    if (GetCurrentPalette() < 0 || GetCurrentPalette() >= count) fuzz::Fault("palette in use outside the list");
    for (int i = 0; i < count; ++i) {
        const SPaletteEntry* entry = GetPaletteEntry(i);
        for (int c = 0; c < PAL_SIZE; ++c)
            if (entry->pal[c].r > 63 || entry->pal[c].g > 63 || entry->pal[c].b > 63)
                fuzz::Fault("a colour component above 63");
    }
    return 0;
}
