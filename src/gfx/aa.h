// Antialiased primitives for 8-bit bitmaps: partial coverage moves a pixel's
// index part of the way toward the shape's index. All clip per pixel.
#pragma once

struct BITMAP;

void blended_putpixel(BITMAP* bmp, int x, int y, int colour, float coverage);
void aa_circle(BITMAP* bmp, int cx, int cy, int r, int colour);
void aa_arc(BITMAP* bmp, int cx, int cy, int r, float from, float to, int colour);
void aa_line(BITMAP* bmp, int x1, int y1, int x2, int y2, int colour);
