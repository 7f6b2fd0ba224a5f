// The combined background (view mode 2): space with subspace laid over it
// through a colour map, in one pass over the page.
#pragma once

#include <allegro.h>

// Every page pixel whose world point (page position + view) lies inside
// both layers becomes map.data[subspace][space]; the rest of the page is left
// as it was. The same picture as blitting `space` from the view and then
// draw_trans_sprite of `subspace` at minus the view with `map` as color_map,
// clipping rectangle of the page included, without the second pass.
void DrawBlendedLayers(BITMAP* page, BITMAP* space, BITMAP* subspace, int viewX, int viewY,
                       const COLOR_MAP& map);
