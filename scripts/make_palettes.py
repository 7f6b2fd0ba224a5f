#!/usr/bin/env python3
"""Draws the palette images of data/palettes/.

The game draws in palette indices and mixes colours by adding and blending
index numbers, so every palette is laid out the same way:
  0..99    the levels of the playing field: black, then a smooth ramp that
           only ever gets brighter;
  100..128 highlights and text: a light accent brightening to near white
           (128 is also where additive flashes saturate);
  129..255 what the inverse colour map produces: bright-ish colours, the
           brightest at 255, where it maps a dark background.
Each image is a 16 by 16 grid of swatches, index = row * 16 + column, so a
palette can be looked at in any image viewer.

Usage: make_palettes.py [output dir]   (default: data/palettes beside this script)
"""

import os
import sys

from bmp8 import write_bmp8

# name: (ramp stops over 0..99, highlight accent at 100, mid colour at 129)
# Every ramp stop is at least as bright as the one before in each channel,
# which keeps the brightness of 0..99 non-decreasing.
THEMES = [
    ("nebula", [(0, (0, 0, 0)), (25, (12, 10, 62)), (50, (72, 30, 142)),
                (75, (192, 72, 172)), (99, (255, 196, 232))],
     (160, 224, 255), (96, 60, 170)),
    ("ember", [(0, (0, 0, 0)), (30, (92, 10, 0)), (60, (204, 62, 0)),
               (85, (255, 162, 22)), (99, (255, 232, 124))],
     (255, 246, 204), (180, 70, 20)),
    ("aurora", [(0, (0, 0, 0)), (30, (0, 40, 52)), (60, (0, 132, 112)),
                (85, (80, 212, 122)), (99, (204, 255, 204))],
     (206, 242, 255), (30, 130, 120)),
    ("classic", [(0, (0, 0, 0)), (50, (72, 80, 100)), (99, (222, 230, 255))],
     (255, 242, 196), (110, 118, 140)),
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
    colours = ramp(stops, 0, 99)
    colours += ramp([(100, accent), (128, blend(accent, WHITE, 0.85))], 100, 128)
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
