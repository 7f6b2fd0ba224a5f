// Where everyone is (an aid): a small map of the world in the top right
// corner (the space layer, every living planet, the view's rectangle; a
// click on it moves the view), and markers at the screen's edge pointing at
// living planets outside the view.
#pragma once

#include "game/game_state.h"
#include "game/panel_layout.h"

constexpr int MINIMAP_SCALE = 16;  // world pixels per map pixel
constexpr int MINIMAP_SIZE = WORLD_SIZE / MINIMAP_SCALE;

// The map's frame: under the top bar (room for both of its rows) and the
// buttons, at the right edge.
SBox MinimapBox(int W);
void DrawMinimap(const SGameState& game, int W, int H);
// With the pointer at (mx, my) on the map: the view that centres the world
// point under it. False when the pointer is elsewhere.
bool MinimapView(int mx, int my, int W, int H, int* viewX, int* viewY);

// Markers for the living planets outside the view, inside the band between
// the bars; the local planet's in the player's own colour. A marker whose
// place lies in one of the `avoid` boxes (the chat's text, the minimap)
// stands short of it, on its way from the middle of the screen.
void DrawEdgeMarkers(const PlanetVector& planets, int localPlayer, int viewX, int viewY, int W, int H,
                     const std::vector<SBox>& avoid);
