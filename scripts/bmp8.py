"""Writes 8-bit paletted BMP files, the image format Allegro's load_bitmap
and the dat tool read without any extra library."""

import struct


def write_bmp8(path, width, height, pixels, palette):
    """pixels: list of rows (top row first), each a list of palette indices.
    palette: 256 (r, g, b) tuples with 8-bit components."""
    if len(pixels) != height or any(len(row) != width for row in pixels):
        raise ValueError("%s: pixel rows do not match %dx%d" % (path, width, height))
    if len(palette) != 256:
        raise ValueError("%s: a palette needs 256 colours, got %d" % (path, len(palette)))

    stride = (width + 3) & ~3
    pad = bytes(stride - width)
    image = bytearray()
    for row in reversed(pixels):  # BMP stores the bottom row first
        image += bytes(row) + pad

    colours = bytearray()
    for r, g, b in palette:
        colours += bytes((b, g, r, 0))

    offset = 14 + 40 + len(colours)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0,
                              len(image), 2835, 2835, 256, 0)
    with open(path, "wb") as f:
        f.write(file_header + info_header + colours + image)
