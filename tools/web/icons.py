#!/usr/bin/env python3
"""Draws the page's icons (the home-screen icon, the favicon): a dasher's
tower of yellow tiles with its little figure on the green checkered field, as
PNG files written with the standard library alone."""
import struct
import sys
import zlib

GREEN_A = (86, 170, 72)
GREEN_B = (74, 152, 62)
TILE = (250, 204, 40)
TILE_SIDE = (214, 160, 24)
FIGURE = (255, 236, 150)
OUTLINE = (120, 84, 10)


def box(px, py, x0, y0, x1, y1, r):
    """Signed distance from a point to a rounded box (negative inside)."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    dx, dy = abs(px - cx) - hx, abs(py - cy) - hy
    ox, oy = max(dx, 0.0), max(dy, 0.0)
    return (ox * ox + oy * oy) ** 0.5 + min(max(dx, dy), 0.0) - r


def colour_at(u, v, maskable):
    """The colour at (u, v) in [0, 1]^2, y down; None is transparent."""
    margin = 0.0 if maskable else 0.04
    if box(u, v, margin, margin, 1 - margin, 1 - margin, 0.0 if maskable else 0.2) > 0:
        return None
    # The field, in a checker of eight squares a side.
    c = GREEN_A if (int(u * 8) + int(v * 8)) % 2 == 0 else GREEN_B
    # A maskable icon keeps its drawing inside the middle 80 %.
    s = 0.8 if maskable else 1.0
    x, y = 0.5 + (u - 0.5) / s, 0.5 + (v - 0.5) / s
    # Three tiles, each a top face over a darker side.
    for i in range(3):
        top = 0.62 - i * 0.14
        if box(x, y, 0.3, top, 0.7, top + 0.14, 0.03) < 0:
            c = TILE_SIDE if y > top + 0.09 else TILE
            if abs(y - (top + 0.09)) < 0.008 or box(x, y, 0.3, top, 0.7, top + 0.14, 0.03) > -0.01:
                c = OUTLINE
    # The figure: a head over a body.
    if ((x - 0.5) ** 2 + (y - 0.2) ** 2) ** 0.5 < 0.06:
        c = FIGURE
    if box(x, y, 0.44, 0.25, 0.56, 0.34, 0.04) < 0:
        c = FIGURE
    return c


def draw(size, maskable=False, samples=3):
    rows = []
    n = samples * samples
    for j in range(size):
        row = bytearray([0])
        for i in range(size):
            r = g = b = a = 0
            for sj in range(samples):
                for si in range(samples):
                    c = colour_at((i + (si + 0.5) / samples) / size, (j + (sj + 0.5) / samples) / size, maskable)
                    if c is not None:
                        r += c[0]
                        g += c[1]
                        b += c[2]
                        a += 255
            if a:
                k = a / 255
                row += bytes((round(r / k), round(g / k), round(b / k), round(a / n)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return png(size, size, b"".join(rows))


def png(width, height, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def ico(png_bytes, size):
    """A .ico holding one PNG image."""
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(png_bytes), 6 + 16)
    return header + entry + png_bytes


def write_icons(page):
    import os
    made = {
        "icon-192.png": lambda: draw(192),
        "icon-512.png": lambda: draw(512, samples=2),
        "icon-maskable-512.png": lambda: draw(512, maskable=True, samples=2),
        "favicon.ico": lambda: ico(draw(32, samples=4), 32),
    }
    me = os.path.getmtime(__file__)
    for name, make in made.items():
        path = os.path.join(page, name)
        if os.path.exists(path) and os.path.getmtime(path) >= me:
            continue  # drawn by this version already
        with open(path, "wb") as f:
            f.write(make())


if __name__ == "__main__":
    write_icons(sys.argv[1])
