"""The two pictures of data.dat: the mouse cursor and the title. Both are
palette indices in the game's layout (0..99 the dark-to-bright ramp,
100..128 highlights); colour 0 is transparent."""

import math

OUTLINE = 127   # the planets' colour: bright in every palette
CURSOR_FILL = 22

# The arrow's tip is its top-left pixel, the cursor's hot spot.
# X outline, o fill, blank transparent.
CURSOR = [
    "X",
    "XX",
    "XoX",
    "XooX",
    "XoooX",
    "XooooX",
    "XoooooX",
    "XooooooX",
    "XoooooooX",
    "XooooooooX",
    "XoooooooooX",
    "XooooooXXXXX",
    "XoooXooX",
    "XooXXooX",
    "XoX  XooX",
    "XX   XooX",
    "X     XooX",
    "      XooX",
    "       XX",
]


def cursor():
    width = max(len(row) for row in CURSOR)
    code = {"X": OUTLINE, "o": CURSOR_FILL, " ": 0}
    pixels = [[code[c] for c in row.ljust(width)] for row in CURSOR]
    return width, len(pixels), pixels


GLYPHS = {
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
}

BLOCK = 7          # screen pixels per glyph pixel
GLOW = 9           # reach of the halo around the letters, in pixels
TOP, BOTTOM = 128, 100   # letter gradient, highlights range
HALO = 84          # halo level right at a letter's edge, fading to 0


def letter_mask(text):
    """The text in the block font, as a set of (x, y) glyph pixels."""
    mask = set()
    for n, ch in enumerate(text):
        for y, row in enumerate(GLYPHS[ch]):
            for x, c in enumerate(row):
                if c == "#":
                    mask.add((n * 6 + x, y))
    return mask, len(text) * 6 - 1, 7


def title(text="STARMATTER"):
    mask, cols, rows = letter_mask(text)
    width = cols * BLOCK + 2 * GLOW
    height = rows * BLOCK + 2 * GLOW
    inside = [[(((x - GLOW) // BLOCK, (y - GLOW) // BLOCK) in mask
                if GLOW <= x < width - GLOW and GLOW <= y < height - GLOW else False)
               for x in range(width)] for y in range(height)]
    letter_top, letter_height = GLOW, rows * BLOCK
    pixels = [[0] * width for _ in range(height)]
    for y in range(height):
        for x in range(width):
            if inside[y][x]:
                pixels[y][x] = letter_pixel(inside, x, y, letter_top, letter_height)
            else:
                pixels[y][x] = halo_pixel(inside, x, y)
    return width, height, pixels


def letter_pixel(inside, x, y, top, height):
    """A vertical gradient, bright on top, with a lit upper-left edge and a
    shaded lower-right edge so the blocks look raised."""
    level = TOP - (TOP - BOTTOM) * (y - top) / (height - 1)
    if not inside[y - 1][x] or not inside[y][x - 1]:
        level = TOP
    elif not inside[y + 1][x] or not inside[y][x + 1]:
        level -= 10
    return int(level)


def halo_pixel(inside, x, y):
    best = GLOW + 1.0
    for dy in range(-GLOW, GLOW + 1):
        yy = y + dy
        if 0 <= yy < len(inside):
            row = inside[yy]
            for dx in range(-GLOW, GLOW + 1):
                xx = x + dx
                if 0 <= xx < len(row) and row[xx]:
                    best = min(best, math.hypot(dx, dy))
    if best > GLOW:
        return 0
    fade = (1.0 - (best - 1.0) / GLOW) ** 1.6
    return max(0, int(HALO * fade))
