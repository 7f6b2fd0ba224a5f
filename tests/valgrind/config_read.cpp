// Reads each file named on the command line the way the game reads
// settings.ini, ai.ini and missions, and prints what it found. Built without
// sanitizers to run under valgrind: Allegro itself is not instrumented, so
// only valgrind sees it write outside its own buffers.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shared/config_file.h"

int main(int argc, char** argv) {
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) {
        std::fprintf(stderr, "config-read-check: cannot start Allegro\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        SelectConfigFile(argv[i]);
        // Reading every entry of the sections the game uses touches every
        // string Allegro kept of them.
        size_t entries = 0, bytes = 0;
        for (const char* section : {static_cast<const char*>(nullptr), "NAMES", "SPEECH"}) {
            const char** names = nullptr;
            const int n = list_config_entries(section, &names);
            for (int k = 0; k < n; ++k) bytes += std::strlen(get_config_string(section, names[k], ""));
            entries += static_cast<size_t>(n);
            free_config_entries(&names);
        }
        std::printf("%s: %zu entries, %zu bytes of values\n", argv[i], entries, bytes);
    }
    set_config_data("", 0);
    return 0;
}
