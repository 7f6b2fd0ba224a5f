#!/usr/bin/env python3
"""Draw the small shape images the unit tests' fixture missions use.

Run from the repository root; writes tests/fixtures/missions/*.png.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from grey_png import clamp_byte, write_png  # noqa: E402

OUT = os.path.join("tests", "fixtures", "missions")


def image(width, height, grey):
    return [[clamp_byte(grey(x, y)) for x in range(width)] for y in range(height)]


def shape(x, y):
    # A bright blob, a dark bar and fine stripes: every level range and
    # plenty of edges, so a change anywhere in the building shows.
    blob = 255 * math.exp(-((x - 50) ** 2 + (y - 70) ** 2) / 600.0)
    stripes = 60 if (x + 2 * y) % 11 < 4 else 0
    bar = -200 if 90 <= x < 100 else 0
    return blob + stripes + bar + 40


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "grey128.png"), image(128, 128, lambda x, y: 128))
    write_png(os.path.join(OUT, "white.png"), image(128, 128, lambda x, y: 255))
    # 41 is level 16: every cell blends between levels 0 and 16.
    write_png(os.path.join(OUT, "steps.png"), image(128, 128, lambda x, y: 41 * ((x + y) % 2)))
    write_png(os.path.join(OUT, "shape.png"), image(128, 128, shape))
    write_png(os.path.join(OUT, "wide.png"), image(200, 130, lambda x, y: 255 if x >= 128 else x))
    write_png(os.path.join(OUT, "small.png"), image(100, 90, lambda x, y: 200))


if __name__ == "__main__":
    main()
