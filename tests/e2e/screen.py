"""What a window shows: its pixels, taken with ImageMagick's `import`, and
the regions of one colour in them."""

import re
import struct
import zlib
from dataclasses import dataclass


@dataclass
class Band:
    """Consecutive rows that hold a colour, and the columns it spans in them."""
    top: int
    bottom: int
    left: int
    right: int

    @property
    def width(self):
        return self.right - self.left + 1

    @property
    def height(self):
        return self.bottom - self.top + 1

    def centre(self):
        return (self.left + self.right) // 2, (self.top + self.bottom) // 2


class Shot:
    """One picture of a window, as 8-bit RGB rows."""

    def __init__(self, ppm):
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
        if not header:
            raise ValueError("not an 8-bit binary PPM")
        self.width, self.height = int(header[1]), int(header[2])
        self.pixels = ppm[header.end():]

    def bands(self, colour):
        """The runs of consecutive rows that hold the colour, top to bottom."""
        needle = bytes(colour)
        found, current = [], None
        for y in range(self.height):
            row = self.pixels[y * self.width * 3:(y + 1) * self.width * 3]
            xs = [x for x in range(self.width) if row[x * 3:x * 3 + 3] == needle] \
                if needle in row else []
            if not xs:
                current = None
                continue
            if current is None:
                current = Band(y, y, xs[0], xs[-1])
                found.append(current)
            current.bottom = y
            current.left, current.right = min(current.left, xs[0]), max(current.right, xs[-1])
        return found

    def save_png(self, path):
        stride = self.width * 3
        rows = b"".join(b"\0" + self.pixels[y * stride:(y + 1) * stride]
                        for y in range(self.height))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as file:
            file.write(b"\x89PNG\r\n\x1a\n")
            for kind, data in ((b"IHDR", header), (b"IDAT", zlib.compress(rows)), (b"IEND", b"")):
                file.write(struct.pack(">I", len(data)) + kind + data)
                file.write(struct.pack(">I", zlib.crc32(kind + data)))


def take(xserver, window):
    return Shot(xserver.run_bytes("import", "-window", window, "-depth", "8", "ppm:-"))
