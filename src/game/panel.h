// The control panel over the world, and the help overlay that labels it.
#pragma once

#include "game/help_layout.h"
#include "game/panel_layout.h"
#include "shared/world.h"

// With the mark that auto-end is on (an aid) when `autoEnd` is set.
void DrawGUI(SPlanet* planet, int gameTime, int enemies, bool autoEnd = false);
void DrawHelp(SPlanet* planet, int viewX, int viewY);
