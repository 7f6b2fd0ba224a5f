// Reading a layer at a point that may lie outside the world.
#pragma once

#include <allegro.h>

// The value of the layer at (x, y). Projectiles and probes can fly off the
// world; out there they meet closed subspace (0), which costs them the most
// and ends them within a few steps. Inline: every projectile reads it every
// frame.
inline int LayerValueOrClosed(BITMAP* layer, int x, int y) {
    if (x < 0 || y < 0 || x >= layer->w || y >= layer->h) return 0;
    return layer->line[y][x];
}
