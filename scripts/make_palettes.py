#!/usr/bin/env python3
"""Draws the palette images of data/palettes/.

The game draws in palette indices and mixes colours by adding, subtracting
and blending index numbers, so every palette is laid out the same way:
  0..127   one ramp from black to near white that only ever gets brighter,
           without a jump anywhere: 0..99 are the levels of the playing
           field, 100..127 the text, guides and planets drawn over it. The
           field's densest level, a panel's darkening by 30, the combined
           view's sums and the chat's fading rows (110, 108, ...) all land
           on the same ramp. The ramp climbs faster above 99, so that text
           stands clear of the field and of what a panel darkens;
  128      an accent that is on no ramp: the player's own row of the score
           table, and where additive flashes saturate;
  129..255 what the inverse colour map produces: bright-ish colours, the
           brightest at 255, where it maps a dark background.
Fixed indices the drawing uses and that must read apart: 50 (a destroyed
planet's score), 110 (text, the end panel's lines), 128 (the player's row).
Each image is a 16 by 16 grid of swatches, index = row * 16 + column, so a
palette can be looked at in any image viewer.

Usage: make_palettes.py [output dir]   (default: data/palettes beside this script)
"""

import os
import sys

from bmp8 import write_bmp8

# name: (ramp stops over 0..127, accent at 128, mid colour at 129)
# Every ramp stop is at least as bright as the one before in each channel,
# which keeps the brightness of 0..127 non-decreasing.
THEMES = [
    ("nebula", [(0, (0, 0, 0)), (25, (14, 10, 60)), (50, (64, 28, 128)),
                (75, (128, 52, 160)), (99, (188, 100, 196)), (127, (255, 238, 255))],
     (255, 206, 64), (96, 60, 170)),
    ("ember", [(0, (0, 0, 0)), (30, (84, 10, 0)), (60, (176, 52, 0)),
               (85, (224, 116, 16)), (99, (240, 152, 40)), (127, (255, 252, 220))],
     (96, 224, 255), (180, 70, 20)),
    ("aurora", [(0, (0, 0, 0)), (30, (0, 38, 50)), (60, (0, 112, 100)),
                (85, (48, 172, 108)), (99, (96, 200, 128)), (127, (236, 255, 240))],
     (255, 200, 72), (30, 130, 120)),
    ("classic", [(0, (0, 0, 0)), (50, (66, 74, 94)), (99, (150, 158, 186)),
                 (127, (248, 250, 255))],
     (255, 196, 56), (110, 118, 140)),
]

WHITE = (255, 255, 255)


def blend(a, b, f):
    return tuple(int(round(x + (y - x) * f)) for x, y in zip(a, b))


def ramp(stops, first, last):
    """Colours for indices first..last, linear between (index, colour) stops."""
    out = []
    for i in range(first, last + 1):
        for (i0, c0), (i1, c1) in zip(stops, stops[1:]):
            if i0 <= i <= i1:
                out.append(blend(c0, c1, (i - i0) / (i1 - i0)))
                break
    return out


def build_palette(stops, accent, mid):
    colours = ramp(stops, 0, 127)
    colours.append(accent)
    colours += ramp([(129, mid), (200, blend(mid, accent, 0.7)), (255, accent)], 129, 255)
    assert len(colours) == 256
    return colours


def palettes():
    """(file name, colours) for every shipped palette, the default first."""
    return [("%02d_%s.bmp" % (n + 1, name), build_palette(stops, accent, mid))
            for n, (name, stops, accent, mid) in enumerate(THEMES)]


def swatches(cell=8):
    side = 16 * cell
    return side, [[(y // cell) * 16 + x // cell for x in range(side)] for y in range(side)]


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "data", "palettes")
    os.makedirs(out_dir, exist_ok=True)
    side, pixels = swatches()
    for name, colours in palettes():
        write_bmp8(os.path.join(out_dir, name), side, side, pixels, colours)


if __name__ == "__main__":
    main()
