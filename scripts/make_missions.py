#!/usr/bin/env python3
"""Draw the shipped missions: their shape images and mission files.

Run from the repository root; writes data/missions/. Only the standard
library is used, and every shape is drawn from fixed formulas and a fixed
pseudo-random sequence, so the outputs are the same on every run.

Grey levels: in a space image bright is rich in star matter; in a subspace
image bright is cheap to cross and dark is a wall.

Turbulence moves the shapes, so a start point drawn on an arm may end up
beside it. With --tool (the starmatter-galaxy preview tool) each mission is
built as the game builds it and its start points are moved to the richest
spot within SNAP pixels of where they were drawn (missions that set "snap").
"""
import argparse
import math
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from grey_png import clamp_byte, read_pgm, write_png  # noqa: E402

OUT = os.path.join("data", "missions")
SIZE = 128
CENTRE = (SIZE - 1) / 2.0
WORLD_PER_PIXEL = 16  # a layer is the shape image enlarged sixteen-fold


class Lcg:
    """A small fixed pseudo-random sequence (Python's own may change)."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state >> 8

    def below(self, n):
        return self.next() % n

    def uniform(self):
        return self.next() / float(1 << 24)


def draw(grey):
    return [[clamp_byte(grey(x, y)) for x in range(SIZE)] for y in range(SIZE)]


def polar(x, y):
    dx, dy = x - CENTRE, y - CENTRE
    return math.hypot(dx, dy), math.atan2(dy, dx)


def gauss(d2, width):
    return math.exp(-d2 / (2.0 * width * width))


def ring_points(count, radius, phase=0.0, centre=(CENTRE, CENTRE)):
    """Evenly spaced points on a circle, in image pixels."""
    return [(centre[0] + radius * math.cos(phase + 2 * math.pi * k / count),
             centre[1] + radius * math.sin(phase + 2 * math.pi * k / count))
            for k in range(count)]


def world(points):
    return [(int(round(x * WORLD_PER_PIXEL)), int(round(y * WORLD_PER_PIXEL))) for x, y in points]


# --- Spiral Arms: three arms wound around a bright core -------------------

ARMS = 3
WIND = 2.4  # radians of turn per unit of log radius


def arm_strength(r, theta, width):
    if r < 1:
        return 1.0
    best = 0.0
    for k in range(ARMS):
        phase = WIND * math.log(r) + 2 * math.pi * k / ARMS
        d = (theta - phase + math.pi) % (2 * math.pi) - math.pi
        best = max(best, gauss((d * r) ** 2, width))
    return best


def spiral_space(x, y):
    r, theta = polar(x, y)
    core = gauss(r * r, 7)
    arms = arm_strength(r, theta, 4.5 + r * 0.06) * min(1.0, r / 12.0) * min(1.0, max(0.0, (66 - r) / 12.0))
    return 20 + 235 * max(core, 0.85 * arms)


def spiral_subspace(x, y):
    r, theta = polar(x, y)
    # Arms are highways; the dark lanes between them cost dearly.
    arms = arm_strength(r, theta, 6 + r * 0.08)
    return 55 + 190 * arms * max(0.25, 1 - r / 80.0) + 40 * gauss(r * r, 10)


def spiral_starts():
    points = []
    for k in range(ARMS):
        for r in (24.0, 46.0):
            theta = WIND * math.log(r) + 2 * math.pi * k / ARMS
            points.append((CENTRE + r * math.cos(theta), CENTRE + r * math.sin(theta)))
    # The game takes consecutive start points from a random first one: three
    # in a row are one per arm at the same radius, two in a row are on
    # different arms.
    return [points[i] for i in (0, 2, 4, 1, 3, 5)]


# --- Halo Ring: matter on a wide ring around a dead core ------------------

def ring_space(x, y):
    r, theta = polar(x, y)
    band = gauss((r - 44) ** 2, 7)
    knots = 0.25 * (1 + math.cos(8 * theta)) * gauss((r - 44) ** 2, 4)
    return 10 + 210 * band + 60 * knots


def ring_subspace(x, y):
    r, _ = polar(x, y)
    # The core is a sink that costs dearly to cross; the ring and the space
    # outside are open.
    core = gauss(r * r, 18)
    return 200 - 170 * core + 40 * gauss((r - 44) ** 2, 6)


# --- The Four Hearths: four clusters and a contested heart ----------------

HEARTHS = [(30, 30), (97, 30), (97, 97), (30, 97)]


def hearths_space(x, y):
    v = 12
    for cx, cy in HEARTHS:
        d2 = (x - cx) ** 2 + (y - cy) ** 2
        v += 200 * gauss(d2, 9) + 40 * gauss(d2, 20)
    v += 255 * gauss((x - CENTRE) ** 2 + (y - CENTRE) ** 2, 6)
    return v


def hearths_subspace(x, y):
    # Corridors run round the square of clusters and across its diagonals;
    # everything else is thick.
    def to_segment(ax, ay, bx, by):
        vx, vy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / float(vx * vx + vy * vy)))
        return (x - ax - t * vx) ** 2 + (y - ay - t * vy) ** 2

    best = min(to_segment(*HEARTHS[i], *HEARTHS[(i + 1) % 4]) for i in range(4))
    best = min(best, to_segment(*HEARTHS[0], *HEARTHS[2]), to_segment(*HEARTHS[1], *HEARTHS[3]))
    return 40 + 200 * gauss(best, 4.5)


# --- Labyrinth: a maze of subspace walls ----------------------------------

MAZE_CELLS = 8
CELL_PIXELS = 15  # 8 cells of 15 pixels, walls included, inside 128


def make_maze(seed):
    """Recursive-backtracker maze; returns the set of open walls between cells."""
    rng = Lcg(seed)
    visited = {(0, 0)}
    stack = [(0, 0)]
    open_walls = set()
    while stack:
        cx, cy = stack[-1]
        choices = [(cx + dx, cy + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))
                   if 0 <= cx + dx < MAZE_CELLS and 0 <= cy + dy < MAZE_CELLS
                   and (cx + dx, cy + dy) not in visited]
        if not choices:
            stack.pop()
            continue
        nxt = choices[rng.below(len(choices))]
        open_walls.add(frozenset(((cx, cy), nxt)))
        visited.add(nxt)
        stack.append(nxt)
    # A few extra openings so that the maze has loops and no single choke.
    for _ in range(10):
        cx, cy = rng.below(MAZE_CELLS - 1), rng.below(MAZE_CELLS)
        a, b = ((cx, cy), (cx + 1, cy)) if rng.below(2) else ((cy, cx), (cy, cx + 1))
        open_walls.add(frozenset((a, b)))
    return open_walls


MAZE = make_maze(2024)
MAZE_ORIGIN = (SIZE - MAZE_CELLS * CELL_PIXELS) // 2


def maze_is_wall(x, y):
    mx, my = x - MAZE_ORIGIN, y - MAZE_ORIGIN
    if mx < 0 or my < 0 or mx >= MAZE_CELLS * CELL_PIXELS or my >= MAZE_CELLS * CELL_PIXELS:
        return True
    cx, cy = mx // CELL_PIXELS, my // CELL_PIXELS
    lx, ly = mx % CELL_PIXELS, my % CELL_PIXELS
    wall = 3
    if lx < wall and ly < wall:
        return True  # pillars at every corner
    if lx < wall:
        return cx == 0 or frozenset(((cx - 1, cy), (cx, cy))) not in MAZE
    if ly < wall:
        return cy == 0 or frozenset(((cx, cy - 1), (cx, cy))) not in MAZE
    return False


def labyrinth_subspace(x, y):
    return 18 if maze_is_wall(x, y) else 235


def labyrinth_space(x, y):
    # Matter pools in the cells, richer toward the middle of the maze.
    mx, my = (x - MAZE_ORIGIN) % CELL_PIXELS, (y - MAZE_ORIGIN) % CELL_PIXELS
    pool = gauss((mx - 8.5) ** 2 + (my - 8.5) ** 2, 4)
    r, _ = polar(x, y)
    return 25 + (90 + 110 * gauss(r * r, 30)) * pool


def maze_cell_centre(cx, cy):
    c = MAZE_ORIGIN + 1.5 + CELL_PIXELS * 0.5
    return (c + cx * CELL_PIXELS, c + cy * CELL_PIXELS)


# --- Open Field: a calm sheet of matter, open everywhere ------------------

def field_space(x, y):
    u, v = x / SIZE * 2 * math.pi, y / SIZE * 2 * math.pi
    waves = math.sin(2 * u + 0.5) * math.cos(3 * v) + 0.6 * math.sin(5 * u - 2 * v + 1.3)
    return 120 + 55 * waves


def field_subspace(x, y):
    u, v = x / SIZE * 2 * math.pi, y / SIZE * 2 * math.pi
    return 205 + 30 * math.sin(3 * u + 2 * v)


# --- Twin Suns: two stars split by a subspace rift ------------------------

SUNS = [(34, 64), (94, 64)]


def twins_space(x, y):
    v = 15
    for cx, cy in SUNS:
        d2 = (x - cx) ** 2 + (y - cy) ** 2
        v += 230 * gauss(d2, 8) + 70 * gauss(d2, 22)
    return v


def twins_subspace(x, y):
    # A rift down the middle, crossed by two narrow passes.
    rift = gauss((x - CENTRE + 3 * math.sin(y / 9.0)) ** 2, 5)
    passes = max(gauss((y - 30) ** 2, 3.5), gauss((y - 98) ** 2, 3.5))
    return 215 - 200 * rift * (1 - passes)


MISSIONS = [
    {
        "file": "spiral_arms",
        "name": "Spiral Arms",
        "space": spiral_space,
        "subspace": spiral_subspace,
        "space_perturb": "7 260 320 0.65 5",
        "subspace_perturb": "12 160 256 0.6 5",
        "starts": spiral_starts(),
        "snap": 220,
    },
    {
        "file": "halo_ring",
        "name": "Halo Ring",
        "space": ring_space,
        "subspace": ring_subspace,
        "space_perturb": "3 300 384 0.6 4",
        "subspace_perturb": "4 120 256 0.5 3",
        # Consecutive points sit opposite each other, four make a square.
        "starts": [ring_points(8, 44, math.pi / 8)[i] for i in (0, 4, 2, 6, 1, 5, 3, 7)],
        "snap": 160,
    },
    {
        "file": "four_hearths",
        "name": "The Four Hearths",
        "space": hearths_space,
        "subspace": hearths_subspace,
        "space_perturb": "15 220 192 0.6 4",
        "subspace_perturb": "16 90 128 0.55 4",
        "starts": [HEARTHS[i] for i in (0, 2, 1, 3)],
        "snap": 160,
    },
    {
        "file": "labyrinth",
        "name": "Labyrinth of Walls",
        "space": labyrinth_space,
        "subspace": labyrinth_subspace,
        "space_perturb": "9 120 128 0.5 3",
        "subspace_perturb": "5 40 96 0.55 3",
        "starts": [maze_cell_centre(cx, cy) for cx, cy in ((0, 0), (7, 7), (7, 0), (0, 7))],
    },
    {
        "file": "open_field",
        "name": "Open Field",
        "space": field_space,
        "subspace": field_subspace,
        "space_perturb": "21 400 512 0.65 5",
        "subspace_perturb": "22 300 384 0.6 3",
        "starts": [(20 + 29 * (k % 4), 32 + 63 * (k // 4)) for k in (0, 7, 1, 6, 2, 5, 3, 4)],
        "snap": 280,
    },
    {
        "file": "twin_suns",
        "name": "Twin Suns",
        "space": twins_space,
        "subspace": twins_subspace,
        "space_perturb": "18 200 224 0.6 4",
        "subspace_perturb": "2 80 160 0.55 4",
        "starts": [(30, 64), (98, 64)],
        "snap": 160,
    },
]


HARVEST_REACH = 32  # a planet drains a disc of 14 pixels and grows it with generators


def richness(layer, x, y):
    """Mean star matter within HARVEST_REACH of (x, y), sampled every 4 pixels."""
    total = count = 0
    for j in range(-HARVEST_REACH, HARVEST_REACH + 1, 4):
        for i in range(-HARVEST_REACH, HARVEST_REACH + 1, 4):
            if i * i + j * j <= HARVEST_REACH * HARVEST_REACH:
                total += layer[y + j][x + i]
                count += 1
    return total / float(count)


def snap(layer, subspace, point, reach):
    """The richest open spot within `reach` of `point`, on an 8-pixel grid."""
    px, py = point
    best = (richness(layer, px, py), px, py)
    low = HARVEST_REACH
    high = 2031 - HARVEST_REACH
    for y in range(max(low, py - reach), min(high, py + reach) + 1, 8):
        for x in range(max(low, px - reach), min(high, px + reach) + 1, 8):
            if (x - px) ** 2 + (y - py) ** 2 > reach * reach or subspace[y][x] < 30:
                continue
            r = richness(layer, x, y)
            if r > best[0]:
                best = (r, x, y)
    return best


def mission_lines(m, starts):
    lines = [
        "name = " + m["name"],
        "space_file = " + m["file"] + "_space.png",
        "space_perturb = " + m["space_perturb"],
        "subspace_file = " + m["file"] + "_subspace.png",
        "subspace_perturb = " + m["subspace_perturb"],
    ]
    for k, (x, y) in enumerate(starts):
        lines.append("start%d = %d %d" % (k, x, y))
    return lines


def write_mission(m, starts):
    with open(os.path.join(OUT, m["file"] + ".mis"), "w") as f:
        f.write("\n".join(mission_lines(m, starts)) + "\n")


def snap_starts(m, tool):
    data_dir = os.path.dirname(OUT)
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([tool, "--data-dir", data_dir, os.path.join("missions", m["file"] + ".mis"), tmp],
                       check=True, stdout=subprocess.DEVNULL)
        space = read_pgm(os.path.join(tmp, "space.pgm"))
        subspace = read_pgm(os.path.join(tmp, "subspace.pgm"))
    starts = []
    for x, y in world(m["starts"]):
        value, sx, sy = snap(space, subspace, (x, y), m["snap"])
        print("  %-18s start%d: %4d %4d -> %4d %4d  matter %.1f" % (m["file"], len(starts), x, y, sx, sy, value))
        starts.append((sx, sy))
    return starts


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", help="the starmatter-galaxy preview tool, to place start points")
    args = parser.parse_args()
    os.makedirs(OUT, exist_ok=True)
    for m in MISSIONS:
        write_png(os.path.join(OUT, m["file"] + "_space.png"), draw(m["space"]))
        write_png(os.path.join(OUT, m["file"] + "_subspace.png"), draw(m["subspace"]))
        starts = world(m["starts"])
        write_mission(m, starts)
        if args.tool and m.get("snap"):
            write_mission(m, snap_starts(m, os.path.abspath(args.tool)))


if __name__ == "__main__":
    main()
