#include <allegro.h>
#include <cmath>

#include "galaxy/galaxy.h"

BITMAP* CreateAstroBrush(int radius, int centreValue, int rimValue, float exponent) {
    BITMAP* brush = create_bitmap_ex(8, 2 * radius, 2 * radius);
    if (!brush) return nullptr;
    clear_to_color(brush, 0);
    // Largest disc first: each smaller one overwrites the middle, so a pixel
    // keeps the value of the smallest radius that still covers it.
    for (int n = radius - 1; n >= 0; --n) {
        const float t = 1.0f - static_cast<float>(n) / static_cast<float>(radius);
        const float s = powf(1.0f - powf(t, exponent), 1.0f / exponent);
        const int value = static_cast<int>(centreValue * (1.0f - s) + rimValue * s);
        circlefill(brush, radius, radius, n, value);
    }
    return brush;
}
