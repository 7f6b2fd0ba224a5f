// The control panel over the world, and the help overlay that labels it.
#pragma once

#include "shared/world.h"

void DrawGUI(SPlanet* planet, int gameTime, int enemies);
void DrawHelp(SPlanet* planet, int viewX, int viewY);

// The panel's two texts for the planet's order: "Action: ..." and "Cost: ...".
const char* GetActionText(const SPlanet& planet);
void FormatCostText(const SPlanet& planet, char* out, int size);
