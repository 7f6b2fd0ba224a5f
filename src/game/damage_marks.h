// What happened to the planets (an aid): a planet that loses shield charge
// shows the loss as a number that rises and fades for a second, and every
// planet has a thin bar of its charge against its cap under its symbol.
#pragma once

#include "game/aids_state.h"
#include "shared/world.h"

constexpr int DAMAGE_NUMBER_FRAMES = 50;  // a second at the full frame rate

// Once per frame, after the world has moved: new losses become numbers (a
// loss within a few frames of the last one adds to its number), the numbers
// age and the old ones go.
void TrackDamage(SAidsState* aids, const PlanetVector& planets);
void DrawDamageNumbers(const SAidsState& aids, const PlanetVector& planets, int viewX, int viewY);
void DrawShieldBars(const PlanetVector& planets, int viewX, int viewY);
