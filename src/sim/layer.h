// Reading a layer at a point that may lie outside the world.
#pragma once

struct BITMAP;

// The value of the layer at (x, y). Projectiles and probes can fly off the
// world; out there they meet closed subspace (0), which costs them the most
// and ends them within a few steps.
int LayerValueOrClosed(BITMAP* layer, int x, int y);
