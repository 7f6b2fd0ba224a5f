#include "game/minimap.h"

#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "gfx/page.h"

namespace {

constexpr int MARGIN = 4;
constexpr int BAR = 15;            // each bar of the control panel
constexpr int COL_OWN = 128;       // the player's own colour (as in the score table)
constexpr int MARKER_INSET = 10;   // a marker's tip from the edge of the band
constexpr int MARKER_SIZE = 7;

}  // namespace

SBox MinimapBox(int W) {
    const int x2 = W - MARGIN;
    const int y1 = 2 * BAR + MARGIN;
    return {x2 - MINIMAP_SIZE - 1, y1, x2, y1 + MINIMAP_SIZE + 1};
}

void DrawMinimap(const SGameState& game, int W, int H) {
    BITMAP* page = GetDrawPage();
    const SBox box = MinimapBox(W);
    const int ox = box.x1 + 1;
    const int oy = box.y1 + 1;
    // The space layer, one world pixel in 16 each way: matter shows as it does
    // in the view.
    for (int y = 0; y < MINIMAP_SIZE; y++) {
        for (int x = 0; x < MINIMAP_SIZE; x++) {
            _putpixel(page, ox + x, oy + y, _getpixel(game.pSpace, x * MINIMAP_SCALE, y * MINIMAP_SCALE));
        }
    }
    rect(page, box.x1, box.y1, box.x2, box.y2, COL_TEXT);
    set_clip_rect(page, ox, oy, box.x2 - 1, box.y2 - 1);
    rect(page, ox + game.nViewX / MINIMAP_SCALE, oy + game.nViewY / MINIMAP_SCALE,
         ox + (game.nViewX + W) / MINIMAP_SCALE, oy + (game.nViewY + H) / MINIMAP_SCALE, COL_GUIDE);
    for (size_t i = 0; i < game.vPlanets.size(); i++) {
        const SPlanet& p = game.vPlanets[i];
        if (p.bDead) continue;
        const int x = ox + p.nX / MINIMAP_SCALE;
        const int y = oy + p.nY / MINIMAP_SCALE;
        if (static_cast<int>(i) == game.nLocalPlayer) {
            rectfill(page, x - 2, y - 2, x + 2, y + 2, COL_OWN);
        } else {
            rectfill(page, x - 1, y - 1, x + 1, y + 1, COL_PLANET);
        }
    }
    set_clip_rect(page, 0, 0, page->w - 1, page->h - 1);
}

bool MinimapView(int mx, int my, int W, int H, int* viewX, int* viewY) {
    const SBox box = MinimapBox(W);
    if (mx <= box.x1 || mx >= box.x2 || my <= box.y1 || my >= box.y2) return false;
    *viewX = (mx - box.x1 - 1) * MINIMAP_SCALE - W / 2;
    *viewY = (my - box.y1 - 1) * MINIMAP_SCALE - H / 2;
    return true;
}

// Where the ray from (cx, cy) along (dx, dy) enters the box grown by
// `margin`, as a multiple of (dx, dy); a huge value when it never does.
static double EntersBox(double cx, double cy, double dx, double dy, const SBox& b, double margin) {
    double tNear = 0.0, tFar = 1e9;
    const double lo[2] = {b.x1 - margin, b.y1 - margin}, hi[2] = {b.x2 + margin, b.y2 + margin};
    const double o[2] = {cx, cy}, d[2] = {dx, dy};
    for (int k = 0; k < 2; k++) {
        if (d[k] == 0.0) {
            if (o[k] < lo[k] || o[k] > hi[k]) return 1e9;
            continue;
        }
        double t1 = (lo[k] - o[k]) / d[k], t2 = (hi[k] - o[k]) / d[k];
        if (t1 > t2) std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
    }
    return tNear <= tFar ? tNear : 1e9;
}

void DrawEdgeMarkers(const PlanetVector& planets, int localPlayer, int viewX, int viewY, int W, int H,
                     const std::vector<SBox>& avoid) {
    BITMAP* page = GetDrawPage();
    const double cx = W / 2.0;
    const double cy = H / 2.0;
    // The band the markers stand in: inside the screen, clear of both bars.
    const double left = MARKER_INSET, right = W - 1 - MARKER_INSET;
    const double top = 2 * BAR + MARKER_INSET, bottom = H - 2 * BAR - MARKER_INSET;
    for (size_t i = 0; i < planets.size(); i++) {
        const SPlanet& p = planets[i];
        if (p.bDead) continue;
        const int sx = p.nX - viewX;
        const int sy = p.nY - viewY;
        if (sx >= 0 && sx < W && sy >= 0 && sy < H) continue;
        const double dx = sx - cx;
        const double dy = sy - cy;
        // Along the line from the middle of the screen toward the planet, to
        // where it leaves the band.
        double t = 1e9;
        if (dx > 0) t = std::min(t, (right - cx) / dx);
        if (dx < 0) t = std::min(t, (left - cx) / dx);
        if (dy > 0) t = std::min(t, (bottom - cy) / dy);
        if (dy < 0) t = std::min(t, (top - cy) / dy);
        for (const SBox& b : avoid) {
            if (b.x2 < b.x1) continue;
            const double enter = EntersBox(cx, cy, dx, dy, b, MARKER_SIZE * 2);
            if (enter < t) t = enter;
        }
        const double len = std::hypot(dx, dy);
        if (len <= 0.0 || t >= 1e9) continue;
        const double ux = dx / len, uy = dy / len;
        const double tipX = cx + dx * t, tipY = cy + dy * t;
        const double baseX = tipX - ux * MARKER_SIZE * 1.5, baseY = tipY - uy * MARKER_SIZE * 1.5;
        const int colour = static_cast<int>(i) == localPlayer ? COL_OWN : COL_PLANET;
        triangle(page, static_cast<int>(tipX), static_cast<int>(tipY),
                 static_cast<int>(baseX - uy * MARKER_SIZE), static_cast<int>(baseY + ux * MARKER_SIZE),
                 static_cast<int>(baseX + uy * MARKER_SIZE), static_cast<int>(baseY - ux * MARKER_SIZE), colour);
    }
}
