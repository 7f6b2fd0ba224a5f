// Feeds scripted input snapshots to the game's input module, for tests that
// drive keys and mouse without a window.
#pragma once

#include <allegro.h>

#include <cstring>
#include <initializer_list>

#include "gfx/page.h"
#include "input/input_functions.h"

struct InputScript {
    char keys[INPUT_NUM_KEYS];
    int buttons = 0;
    int x = 0;
    int y = 0;

    InputScript() {
        std::memset(keys, 0, sizeof(keys));
        ResetInput();
    }
    // One frame with exactly these keys down (the others up).
    void Frame(std::initializer_list<int> down = {}) {
        std::memset(keys, 0, sizeof(keys));
        for (int k : down) keys[k] = 1;
        UpdateInputFrom(keys, buttons, x, y, 0);
    }
    void Mouse(int mx, int my, int mask) {
        x = mx;
        y = my;
        buttons = mask;
    }
};

// A memory page of the given size stands in for the screen.
struct ScopedPage {
    BITMAP* page;
    ScopedPage(int w, int h) : page(create_bitmap(w, h)) {
        clear_to_color(page, 0);
        SetDrawPage(page);
    }
    ~ScopedPage() {
        SetDrawPage(nullptr);
        destroy_bitmap(page);
    }
};
