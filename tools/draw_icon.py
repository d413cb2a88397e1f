#!/usr/bin/env python3
"""Draws Velmorant's icon: a receipt coming out of a till printer, on a teal rounded square.

Writes ui/icon.png (192 x 192 RGBA). The drawing is made of simple shapes,
each pixel averaged over a grid of samples for smooth edges, so running it
again gives the same file.
"""

import math
import pathlib
import sys

sys.dont_write_bytecode = True  # leave no cache folder in the source tree

from png_writer import encode_png  # noqa: E402

SIZE = 192
SAMPLES = 4  # per side of a pixel

TEAL = (0x00, 0x9E, 0x90, 255)
DEEP_TEAL = (0x00, 0x6F, 0x65, 255)
PAPER = (0xFF, 0xFF, 0xFF, 255)
PAPER_SHADE = (0x00, 0x3F, 0x3A, 40)
ITEM = (0x8F, 0xD3, 0xCC, 255)

RECEIPT_LEFT, RECEIPT_RIGHT = 58.0, 134.0
TOOTH_WIDTH = (RECEIPT_RIGHT - RECEIPT_LEFT) / 6
TOOTH_DEPTH = 8.0
RECEIPT_BOTTOM = 154.0


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        dx = max(x0 + r - x, 0.0, x - (x1 - r))
        dy = max(y0 + r - y, 0.0, y - (y1 - r))
        return dx * dx + dy * dy <= r * r

    return (x0, y0, x1, y1), inside


def capsule(x0, x1, y, thickness):
    return rounded_rect(x0, y - thickness / 2, x1, y + thickness / 2, thickness / 2)


def receipt():
    """The paper strip, its lower edge torn into teeth."""

    def inside(x, y):
        if x < RECEIPT_LEFT or x > RECEIPT_RIGHT or y < 40.0:
            return False
        phase = math.modf((x - RECEIPT_LEFT) / TOOTH_WIDTH)[0]
        return y <= RECEIPT_BOTTOM - TOOTH_DEPTH * abs(2.0 * phase - 1.0)

    return (RECEIPT_LEFT, 40.0, RECEIPT_RIGHT, RECEIPT_BOTTOM), inside


def band(x0, x1, y0, y1):
    return (x0, y0, x1, y1), lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


LAYERS = [
    (TEAL, rounded_rect(0.0, 0.0, 192.0, 192.0, 42.0)),
    (PAPER, receipt()),
    (PAPER_SHADE, band(RECEIPT_LEFT, RECEIPT_RIGHT, 56.0, 62.0)),
    (ITEM, capsule(70.0, 104.0, 78.0, 6.0)),
    (ITEM, capsule(112.0, 122.0, 78.0, 6.0)),
    (ITEM, capsule(70.0, 96.0, 92.0, 6.0)),
    (ITEM, capsule(112.0, 122.0, 92.0, 6.0)),
    (ITEM, capsule(70.0, 110.0, 106.0, 6.0)),
    (ITEM, capsule(114.0, 122.0, 106.0, 6.0)),
    (TEAL, capsule(70.0, 92.0, 126.0, 8.0)),
    (TEAL, capsule(104.0, 122.0, 126.0, 8.0)),
    (DEEP_TEAL, rounded_rect(38.0, 40.0, 154.0, 58.0, 9.0)),
]


def coverage(inside, px, py):
    step = 1.0 / SAMPLES
    hits = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            if inside(px + (sx + 0.5) * step, py + (sy + 0.5) * step):
                hits += 1
    return hits / (SAMPLES * SAMPLES)


def blend(pixel, colour, amount):
    """Paints colour over pixel (both straight RGBA, 0..1 floats for pixel)."""
    r, g, b, a = pixel
    alpha = colour[3] / 255 * amount
    out_a = alpha + a * (1 - alpha)
    if out_a == 0:
        return pixel
    mix = [(c / 255 * alpha + p * a * (1 - alpha)) / out_a for c, p in zip(colour[:3], (r, g, b))]
    return (*mix, out_a)


def draw():
    pixels = [(0.0, 0.0, 0.0, 0.0)] * (SIZE * SIZE)
    for colour, ((x0, y0, x1, y1), inside) in LAYERS:
        for py in range(max(0, int(y0)), min(SIZE, math.ceil(y1))):
            for px in range(max(0, int(x0)), min(SIZE, math.ceil(x1))):
                amount = coverage(inside, px, py)
                if amount:
                    pixels[py * SIZE + px] = blend(pixels[py * SIZE + px], colour, amount)
    return bytes(round(v * 255) for pixel in pixels for v in pixel)


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    target = root / "ui" / "icon.png"
    target.write_bytes(encode_png(SIZE, SIZE, draw()))
    print(f"wrote {target}")


if __name__ == "__main__":
    sys.exit(main())
