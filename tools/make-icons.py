#!/usr/bin/env python3
"""Draws the page's PNG icons from the same drawing as page/icon.svg: two
trails on black, over the arena's green floor line. Writes icon_192.png and
icon_512.png (purpose any), icon_maskable_512.png (the drawing inside the
middle 80% circle that a launcher's mask keeps) and icon_180.png (the
apple-touch icon, opaque). Usage: tools/make-icons.py [PAGE_DIR]"""
import struct
import sys
import zlib
from pathlib import Path

# The drawing on its 64-unit grid: (colour, stroke width, points of a path).
DRAWING = [
    ((0x55, 0x55, 0xFF), 4, [(8, 52), (8, 20), (36, 20), (36, 40), (56, 40)]),
    ((0xFF, 0xFF, 0x55), 4, [(56, 12), (56, 32), (28, 32), (28, 48)]),
    ((0x55, 0xFF, 0x55), 2, [(4, 58), (60, 58)]),
]
# The extent of the drawing's strokes, for centring it in the maskable icon.
LEFT, TOP, RIGHT, BOTTOM = 4, 10, 60, 59


def draw(size, scale, offset_x, offset_y):
    pixels = bytearray(size * size * 3)  # black

    def fill(x0, y0, x1, y1, colour):
        for y in range(max(0, round(y0)), min(size, round(y1))):
            row = y * size * 3
            for x in range(max(0, round(x0)), min(size, round(x1))):
                pixels[row + x * 3:row + x * 3 + 3] = bytes(colour)

    for colour, width, points in DRAWING:
        half = width / 2
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            # Each leg a rectangle, its ends reaching half a stroke past the
            # corner so that the legs meet square.
            x0, x1 = sorted((ax, bx))
            y0, y1 = sorted((ay, by))
            fill(offset_x + (x0 - half) * scale, offset_y + (y0 - half) * scale,
                 offset_x + (x1 + half) * scale, offset_y + (y1 + half) * scale, colour)
    return pixels


def png(size, pixels):
    rows = b''.join(b'\0' + bytes(pixels[y * size * 3:(y + 1) * size * 3]) for y in range(size))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))


def main():
    web = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / 'page')
    for name, size in [('icon_192.png', 192), ('icon_512.png', 512), ('icon_180.png', 180)]:
        (web / name).write_bytes(png(size, draw(size, size / 64, 0, 0)))
    # Maskable: the drawing's corners on a circle of 40% of the side.
    size = 512
    half_diagonal = ((RIGHT - LEFT) ** 2 + (BOTTOM - TOP) ** 2) ** 0.5 / 2
    scale = 0.4 * size / half_diagonal
    offset_x = size / 2 - (LEFT + RIGHT) / 2 * scale
    offset_y = size / 2 - (TOP + BOTTOM) / 2 * scale
    (web / 'icon_maskable_512.png').write_bytes(png(size, draw(size, scale, offset_x, offset_y)))


if __name__ == '__main__':
    main()
