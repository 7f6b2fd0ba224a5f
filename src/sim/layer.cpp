/*
 * Reads a layer pixel; anything outside it reads as 0.
 */
#include "sim/layer.h"

#include <allegro.h>

int LayerValueOrClosed(BITMAP* layer, int x, int y) {
    if (x < 0 || y < 0 || x >= layer->w || y >= layer->h) return 0;
    return layer->line[y][x];
}
