// Reads files the way the game reads what players may put beside it, through
// the same functions, and prints what it found:
//   --config FILE...    as settings.ini, ai.ini and missions are read
//   --image FILE...     as a palette or a mission shape, under every image
//                       extension (Allegro picks its reader by the extension)
//   --datafile FILE...  as data.dat
// Built without sanitizers to run under valgrind: Allegro itself is not
// instrumented, so only valgrind sees it write outside its own buffers.
#include <allegro.h>
#include <loadpng.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "shared/assets.h"
#include "shared/config_file.h"
#include "shared/image_file.h"

namespace {

void ReadConfig(const char* file) {
    SelectConfigFile(file);
    // Every entry of the sections the game uses: each string Allegro kept.
    size_t entries = 0, bytes = 0;
    for (const char* section : {static_cast<const char*>(nullptr), "NAMES", "SPEECH"}) {
        const char** names = nullptr;
        const int n = list_config_entries(section, &names);
        for (int k = 0; k < n; ++k) bytes += std::strlen(get_config_string(section, names[k], ""));
        entries += static_cast<size_t>(n);
        free_config_entries(&names);
    }
    set_config_data("", 0);
    std::printf("config %s: %zu entries, %zu bytes of values\n", file, entries, bytes);
}

bool ReadImage(const char* file, const std::string& scratch) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* ext : {"png", "bmp", "pcx", "tga"}) {
        const std::string copy = scratch + "/image." + ext;
        std::ofstream(copy, std::ios::binary) << bytes;
        PALETTE pal;
        BITMAP* image = LoadImageFile(copy.c_str(), pal);
        std::printf("image %s as %s: %s\n", file, ext, image ? "read" : "refused");
        if (image) destroy_bitmap(image);
        std::remove(copy.c_str());
    }
    return true;
}

void ReadDataFile(const char* file) {
    std::string why;
    DATAFILE* data = LoadDataFile(file, &why);
    std::printf("datafile %s: %s\n", file, data ? "read" : why.c_str());
    if (data) unload_datafile(data);
}

}  // namespace

int main(int argc, char** argv) {
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) {
        std::fprintf(stderr, "library-input-check: cannot start Allegro\n");
        return 2;
    }
    set_color_depth(8);
    register_png_file_type();
    char scratch[] = "/tmp/starmatter-check-XXXXXX";
    if (!mkdtemp(scratch)) {
        std::perror("library-input-check: scratch folder");
        return 2;
    }
    enum { kNone, kConfig, kImage, kDataFile } kind = kNone;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--config") kind = kConfig;
        else if (arg == "--image") kind = kImage;
        else if (arg == "--datafile") kind = kDataFile;
        else if (kind == kConfig) ReadConfig(argv[i]);
        else if (kind == kImage) ReadImage(argv[i], scratch);
        else if (kind == kDataFile) ReadDataFile(argv[i]);
        else {
            std::fprintf(stderr, "usage: library-input-check [--config|--image|--datafile FILE...]...\n");
            rmdir(scratch);
            return 2;
        }
    }
    rmdir(scratch);
    return 0;
}
