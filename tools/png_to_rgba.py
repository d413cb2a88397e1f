"""Writes the pixels of an 8-bit RGBA PNG (not interlaced) as a C++ initializer
list of bytes, red, green, blue, alpha, rows from the top:
    png_to_rgba.py IMAGE.png OUTPUT.inc
The Linux build links the default window icon in this form; the Windows
tests compare an icon that the system decoded with the image it was made
from."""

import struct
import sys
import zlib

sys.dont_write_bytecode = True  # leave no cache folder in the source tree

from png_writer import SIGNATURE, paeth  # noqa: E402


def chunks(data):
    position = len(SIGNATURE)
    while position < len(data):
        (length,) = struct.unpack(">I", data[position:position + 4])
        kind = data[position + 4:position + 8]
        yield kind, data[position + 8:position + 8 + length]
        position += 12 + length


def unfilter(kind, row, previous):
    out = bytearray(row)
    for i in range(len(out)):
        left = out[i - 4] if i >= 4 else 0
        up = previous[i]
        upper_left = previous[i - 4] if i >= 4 else 0
        predictor = (0, left, up, (left + up) // 2, paeth(left, up, upper_left))[kind]
        out[i] = (out[i] + predictor) & 0xFF
    return out


def decode(data):
    if not data.startswith(SIGNATURE):
        raise ValueError("not a PNG file")
    header, compressed = None, b""
    for kind, body in chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 6, 0):
        raise ValueError("only 8-bit RGBA PNG files without interlacing are read")
    raw = zlib.decompress(compressed)
    stride = width * 4
    previous = bytes(stride)
    pixels = bytearray()
    for y in range(height):
        start = y * (stride + 1)
        previous = unfilter(raw[start], raw[start + 1:start + 1 + stride], previous)
        pixels += previous
    return pixels


def main(image, output):
    with open(image, "rb") as f:
        pixels = decode(f.read())
    lines = (", ".join(str(b) for b in pixels[i:i + 16]) for i in range(0, len(pixels), 16))
    with open(output, "w") as f:
        f.write(",\n".join(lines) + "\n")


if __name__ == "__main__":
    main(*sys.argv[1:])
