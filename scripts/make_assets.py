#!/usr/bin/env python3
"""Writes the sources of data.dat into a directory: 18 WAV sounds and two
8-bit BMP pictures. The file names start with the object's index in the
datafile, so sorting them by name gives the order the game relies on.

Usage: make_assets.py <output dir>
"""

import os
import sys

import asset_pictures
import asset_sounds
from bmp8 import write_bmp8
from make_palettes import palettes
from synth import write_wav

# Index order of data.dat: never reorder, the game addresses objects by it.
CATALOGUE = [
    ("click", asset_sounds.click),
    ("planet_destroyed", asset_sounds.planet_destroyed),
    ("game_over", asset_sounds.game_over),
    ("generator_built", asset_sounds.generator_built),
    ("mouse_cursor", asset_pictures.cursor),
    ("hit", asset_sounds.hit),
    ("action_end", asset_sounds.action_end),
    ("wormhole", asset_sounds.wormhole),
    ("title", asset_pictures.title),
    ("wave_space", asset_sounds.wave_space),
    ("wave_subspace", asset_sounds.wave_subspace),
    ("shield_built", asset_sounds.shield_built),
    ("chat", asset_sounds.chat),
    ("bomb_space", asset_sounds.bomb_space),
    ("bomb_subspace", asset_sounds.bomb_subspace),
    ("bomb_explode", asset_sounds.bomb_explode),
    ("burst", asset_sounds.burst),
    ("probe_launch", asset_sounds.probe_launch),
    ("probe_shot", asset_sounds.probe_shot),
    ("npc_gone", asset_sounds.npc_gone),
]

PICTURES = (asset_pictures.cursor, asset_pictures.title)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_assets.py <output dir>")
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    # The pictures carry the default palette so they look right in a viewer;
    # the game itself only uses their indices.
    viewer_palette = palettes()[0][1]
    for index, (name, make) in enumerate(CATALOGUE):
        stem = os.path.join(out_dir, "%02d_%s" % (index, name))
        if make in PICTURES:
            width, height, pixels = make()
            write_bmp8(stem + ".bmp", width, height, pixels, viewer_palette)
        else:
            write_wav(stem + ".wav", make())


if __name__ == "__main__":
    main()
