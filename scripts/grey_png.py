"""Minimal PNG and PGM reading and writing with the standard library only.

Used by the scripts that draw the shipped missions, the test fixtures and
the documentation figures.
"""
import struct
import zlib


def _chunk(kind, data):
    crc = zlib.crc32(kind + data) & 0xFFFFFFFF
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)


def write_png(path, rows, palette=None):
    """Write 8-bit rows (lists of 0..255): grey, or indexed with `palette`
    (a list of (r, g, b) triples)."""
    height, width = len(rows), len(rows[0])
    colour_type = 3 if palette else 0
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    raw = b"".join(b"\0" + bytes(row) for row in rows)
    data = b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header)
    if palette:
        data += _chunk(b"PLTE", bytes(c for rgb in palette for c in rgb))
    data += _chunk(b"IDAT", zlib.compress(raw, 9)) + _chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def read_pgm(path):
    """Read a binary (P5) PGM with maxval below 256; returns a list of rows."""
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    if fields[0] != b"P5":
        raise ValueError(path + ": not a binary PGM")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:pos + 1 + width * height]
    return [list(pixels[y * width:(y + 1) * width]) for y in range(height)]


def clamp_byte(value):
    return 0 if value < 0 else 255 if value > 255 else int(value)
