/*
 * Starts headless Allegro at most once per program and caches the outcome for every later call.
 */
#include "bench_allegro.h"

#include <allegro.h>
#include <loadpng.h>

#include <cerrno>
#include <cstdlib>

bool StartAllegroOnce() {
    // The lambda runs only on the first call; a failed start is cached too, so later calls never
    // retry.
    static const bool started = [] {
        if (!system_driver && install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return false;
        set_color_depth(8);
        register_png_file_type();
        return true;
    }();
    return started;
}
