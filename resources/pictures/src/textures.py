#!/usr/bin/env python3
"""Draws the two tiled textures pixel by pixel, so that they repeat without a seam.

Both are fine 45-degree hairlines with the same pitch, laid out in window coordinates: the
views tile theirs shifted by the caption bar's height and the lines run on unbroken from the
caption bar into the page. Each is drawn at 100 %, 150 % and 200 % (NAME.png, NAME_150.png,
NAME_200.png): pitch, line and tile grow with the scale, so the lines stay sharp on screens of
higher DPI. Usage: textures.py OUTPUT_DIR
"""
import os
import struct
import sys
import zlib

PITCH = 8  # divides both widths, so every tile meets its neighbour on a line
SCALES = (100, 150, 200)


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a); writes 8-bit RGBA (colour type 6)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # filter: none
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        out.write(chunk(b"IEND", b""))


def scaled(size, percent):
    """A 96-dpi size at percent, rounded as the program rounds (halves up)."""
    return (size * percent + 50) // 100


def hairline(percent):
    """Whether a window pixel lies on a line: the pitch grows with the scale, the line is as
    many device pixels wide as one 96-dpi pixel takes."""
    pitch = PITCH * percent // 100
    width = scaled(1, percent)
    return lambda x, y: (x + y) % pitch < width


def texture(out_dir, name, width, height, on, off):
    for percent in SCALES:
        suffix = "" if percent == 100 else "_%d" % percent
        line = hairline(percent)
        write_png(os.path.join(out_dir, name + suffix + ".png"), scaled(width, percent),
                  scaled(height, percent), lambda x, y: on if line(x, y) else off)


def main():
    out_dir = sys.argv[1]
    # Over the #055D8D caption bar (also the message box's): a faint light line. The bar is
    # 41 px high, so only the top of this tall tile is ever seen; it repeats across every 152 px.
    texture(out_dir, "caption_texture", 152, 457, (255, 255, 255, 13), (255, 255, 255, 0))

    # Over the white home and about pages, tiled from 41 px above their top edge.
    texture(out_dir, "view_texture", 64, 64, (5, 93, 141, 7), (5, 93, 141, 0))


if __name__ == "__main__":
    main()
