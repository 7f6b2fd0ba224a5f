#!/usr/bin/env python3
"""Draw docs/turbulence.png: one shape under several turbulence settings.

    scripts/make_turbulence_figure.py build/game/starmatter-galaxy

Each panel is the same grid shape built by the preview tool with one
"space_perturb" value (see SETTINGS), cropped and shrunk; the guide lists
the values under the picture.
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from grey_png import read_pgm, write_png  # noqa: E402

SETTINGS = ["", "1 60 256 0.5 5", "1 250 256 0.5 5", "1 250 64 0.5 5", "1 250 256 0.8 5"]
CROP = (256, 256, 768)  # x, y, size in world pixels
SHRINK = 3
GAP = 8


def grid_shape(x, y):
    """Bright lines every 16 pixels and a disc: displacement shows at once."""
    if x % 16 < 2 or y % 16 < 2:
        return 230
    if (x - 40) ** 2 + (y - 40) ** 2 < 12 ** 2:
        return 200
    return 40


def panel(tool, data_dir, setting, out_dir):
    lines = ["name = Turbulence", "space_file = grid.png", "subspace_file = grid.png", "start0 = 100 100"]
    if setting:
        lines.append("space_perturb = " + setting)
    mission = os.path.join(data_dir, "missions", "demo.mis")
    with open(mission, "w") as f:
        f.write("\n".join(lines) + "\n")
    subprocess.run([tool, "--data-dir", data_dir, "missions/demo.mis", out_dir], check=True,
                   stdout=subprocess.DEVNULL)
    layer = read_pgm(os.path.join(out_dir, "space.pgm"))
    x0, y0, size = CROP
    # Levels 0..99 stretched to the full grey range.
    return [[layer[y0 + j][x0 + i] * 255 // 99 for i in range(0, size, SHRINK)]
            for j in range(0, size, SHRINK)]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    tool = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as data_dir:
        os.makedirs(os.path.join(data_dir, "missions"))
        write_png(os.path.join(data_dir, "missions", "grid.png"),
                  [[grid_shape(x, y) for x in range(128)] for y in range(128)])
        panels = [panel(tool, data_dir, s, data_dir) for s in SETTINGS]
    height = len(panels[0])
    rows = []
    for j in range(height):
        row = []
        for k, p in enumerate(panels):
            if k:
                row += [255] * GAP
            row += p[j]
        rows.append(row)
    os.makedirs("docs", exist_ok=True)
    write_png(os.path.join("docs", "turbulence.png"), rows)


if __name__ == "__main__":
    main()
