#!/usr/bin/env python3
"""Draws the message box's five 48 x 48 icons as PNG files beside this script, each also at
150 % and 200 % (NAME_150.png, NAME_200.png) for screens of higher DPI.

Flat shapes with soft edges (4 x 4 samples per pixel): a coloured disc or triangle with a white
sign. Standard library only; run it again after changing a shape:

    python3 resources/kit/make_message_box_icons.py
"""
import math
import os
import struct
import zlib

SIZE = 48
SAMPLES = 4
SCALES = (100, 150, 200)
WHITE = (255, 255, 255)


def hex_colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def polyline(points, width):
    half = width / 2.0

    def inside(x, y):
        return any(segment_distance(x, y, *points[i], *points[i + 1]) <= half
                   for i in range(len(points) - 1))
    return inside


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def arc(cx, cy, r, width, start, end):
    """Degrees clockwise from three o'clock, from start to end."""
    half = width / 2.0

    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) > half:
            return False
        angle = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return (angle - start) % 360 <= (end - start) % 360
    return inside


def rounded_triangle(points, radius):
    """A triangle with its corners rounded: the inner triangle grown by the radius."""
    (ax, ay), (bx, by), (cx, cy) = points

    def inner(x, y):
        def side(px, py, qx, qy):
            return (qx - px) * (y - py) - (qy - py) * (x - px)
        s1, s2, s3 = side(ax, ay, bx, by), side(bx, by, cx, cy), side(cx, cy, ax, ay)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)

    def inside(x, y):
        if inner(x, y):
            return True
        return min(segment_distance(x, y, ax, ay, bx, by), segment_distance(x, y, bx, by, cx, cy),
                   segment_distance(x, y, cx, cy, ax, ay)) <= radius
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def scaled_size(percent):
    return (SIZE * percent + 50) // 100


def render(layers, percent=100):
    """layers: (shape, colour) from the bottom up, in 48 x 48 coordinates; returns RGBA rows with
    straight alpha, drawn at percent of that size."""
    size = scaled_size(percent)
    unit = 100.0 / percent
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) * unit
                    y = (py + (sy + 0.5) / SAMPLES) * unit
                    colour = None
                    for shape, c in layers:
                        if shape(x, y):
                            colour = c
                    if colour:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1.0
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha > 0:
                row += bytes(round(acc[i] / acc[3]) for i in range(3))
            else:
                row += b"\0\0\0"
            row.append(round(alpha * 255))
        rows.append(bytes(row))
    return rows


def write_png(path, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + row for row in rows)
    size = len(rows)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


C = SIZE / 2.0
RING = disc(C, C, 22.5)
EXCLAMATION = union(polyline([(C, 12.5), (C, 27.5)], 5.0), disc(C, 34.5, 3.0))

ICONS = {
    "MB_ICONOK": [(RING, hex_colour("#7DBF2A")),
                  (polyline([(14.5, 24.5), (21.0, 31.0), (33.5, 17.5)], 4.5), WHITE)],
    "MB_ICONHAND": [(RING, hex_colour("#820B16")),
                    (union(polyline([(16.5, 16.5), (31.5, 31.5)], 4.5),
                           polyline([(31.5, 16.5), (16.5, 31.5)], 4.5)), WHITE)],
    "MB_ICONWARNING": [(rounded_triangle([(C, 6.0), (43.0, 40.0), (5.0, 40.0)], 3.5),
                        hex_colour("#FBA155")),
                       (union(polyline([(C, 17.0), (C, 29.0)], 4.5), disc(C, 35.0, 2.75)), WHITE)],
    "MB_ICONINFORMATION": [(RING, hex_colour("#227DAC")), (EXCLAMATION, WHITE)],
    "MB_ICONQUESTION": [(RING, hex_colour("#227DAC")),
                        (union(arc(C, 18.5, 6.5, 4.5, 180, 60),
                               polyline([(C + 3.25, 24.1), (C, 27.0), (C, 29.0)], 4.5),
                               disc(C, 35.0, 3.0)), WHITE)],
}

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, layers in ICONS.items():
        for percent in SCALES:
            file = name + ("" if percent == 100 else "_%d" % percent) + ".png"
            write_png(os.path.join(here, file), render(layers, percent))
            print(file)
