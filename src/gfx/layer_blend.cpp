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
    for (long long y = y0; y < y1; ++y) {
        const long long wy = y + viewY;
        const unsigned char* s = space->line[wy] + (x0 + viewX);
        const unsigned char* u = subspace->line[wy] + (x0 + viewX);
        unsigned char* d = page->line[y] + x0;
        for (int i = 0; i < n; ++i) d[i] = map.data[u[i]][s[i]];
    }
}
