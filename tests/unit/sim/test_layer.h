// An 8-bit memory bitmap filled with one value, freed with the test.
#pragma once

#include <allegro.h>

// Owns one bitmap cleared to a single value; copying is deleted so the bitmap is destroyed exactly
// once.
struct TestLayer {
    BITMAP* bmp;
    TestLayer(int w, int h, int value) : bmp(create_bitmap(w, h)) { clear_to_color(bmp, value); }
    ~TestLayer() { destroy_bitmap(bmp); }
    TestLayer(const TestLayer&) = delete;
    TestLayer& operator=(const TestLayer&) = delete;
    // at and set index rows with no bounds check, so x and y must lie inside w and h.
    int at(int x, int y) const { return bmp->line[y][x]; }
    void set(int x, int y, int v) { bmp->line[y][x] = static_cast<unsigned char>(v); }
    long sum() const {
        long s = 0;
        for (int y = 0; y < bmp->h; y++)
            for (int x = 0; x < bmp->w; x++) s += bmp->line[y][x];
        return s;
    }
};
