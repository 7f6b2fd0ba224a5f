// The game's own mouse cursor, a sprite from the datafile.
#pragma once

void InitMouse();
void DrawMouse();
void DeInitMouse();
