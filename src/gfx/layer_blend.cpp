#include "gfx/layer_blend.h"

#include <algorithm>

void DrawBlendedLayers(BITMAP* page, BITMAP* space, BITMAP* subspace, int viewX, int viewY,
                       const COLOR_MAP& map) {
    // Page rectangle [x0, x1) x [y0, y1): inside the clip and over both layers.
    // Coordinates in long long: a view far outside the world must not overflow.
    const long long worldW = std::min(space->w, subspace->w);
    const long long worldH = std::min(space->h, subspace->h);
    const long long x0 = std::max<long long>(page->cl, -static_cast<long long>(viewX));
    const long long y0 = std::max<long long>(page->ct, -static_cast<long long>(viewY));
    const long long x1 = std::min<long long>(page->cr, worldW - viewX);
    const long long y1 = std::min<long long>(page->cb, worldH - viewY);
    if (x0 >= x1 || y0 >= y1) return;
    const int n = static_cast<int>(x1 - x0);
    const unsigned char* table = &map.data[0][0];
    for (long long y = y0; y < y1; ++y) {
        const long long wy = y + viewY;
        const unsigned char* s = space->line[wy] + (x0 + viewX);
        const unsigned char* u = subspace->line[wy] + (x0 + viewX);
        unsigned char* d = page->line[y] + x0;
        // A few bytes at a time through registers: layer rows and page rows
        // lie a multiple of 4 KiB apart, and byte stores straight after the
        // loads of the same offset stall on that.
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            unsigned char out[8];
            for (int k = 0; k < 8; ++k) out[k] = table[(u[i + k] << 8) | s[i + k]];
            __builtin_memcpy(d + i, out, 8);
        }
        for (; i < n; ++i) d[i] = table[(u[i] << 8) | s[i]];
    }
}
