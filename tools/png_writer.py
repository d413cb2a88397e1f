"""Writes RGBA images as PNG files: colour type 6, 8 bits, not interlaced, one IDAT."""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _filtered_rows(width, height, rgba):
    """Each row with the filter that gives the smallest sum of signed bytes."""
    stride = width * 4
    previous = bytes(stride)
    for y in range(height):
        row = rgba[y * stride:(y + 1) * stride]
        left = bytes(4) + row[:-4]
        upper_left = bytes(4) + previous[:-4]
        candidates = [
            bytes(row),
            bytes((x - a) & 0xFF for x, a in zip(row, left)),
            bytes((x - b) & 0xFF for x, b in zip(row, previous)),
            bytes((x - (a + b) // 2) & 0xFF for x, a, b in zip(row, left, previous)),
            bytes((x - paeth(a, b, c)) & 0xFF
                  for x, a, b, c in zip(row, left, previous, upper_left)),
        ]
        cost = [sum(v if v < 128 else 256 - v for v in c) for c in candidates]
        kind = cost.index(min(cost))
        yield bytes([kind]) + candidates[kind]
        previous = row


def encode_png(width, height, rgba):
    """PNG bytes of a width x height image given as RGBA rows, top to bottom."""
    if len(rgba) != width * height * 4:
        raise ValueError("pixel data does not match the image size")
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = zlib.compress(b"".join(_filtered_rows(width, height, rgba)), 9)
    return SIGNATURE + _chunk(b"IHDR", header) + _chunk(b"IDAT", data) + _chunk(b"IEND", b"")
