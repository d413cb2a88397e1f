#!/usr/bin/env python3
"""Makes the bundle icons of icons/ from ui/icon.png.

ImageMagick's convert does the resampling; this script writes every file
itself so that each holds plain RGBA PNG images and nothing else (no dates),
and running it again gives the same files.
"""

import pathlib
import struct
import subprocess
import sys

sys.dont_write_bytecode = True  # leave no cache folder in the source tree

from png_writer import encode_png  # noqa: E402

PNG_SIZES = {"32x32.png": 32, "128x128.png": 128, "128x128@2x.png": 256}
ICO_SIZES = [16, 24, 32, 48, 64, 256]
# Apple icon types that hold a PNG image, with their size in pixels.
ICNS_TYPES = [
    (b"icp4", 16), (b"icp5", 32), (b"icp6", 64), (b"ic07", 128), (b"ic08", 256),
    (b"ic11", 32), (b"ic12", 64), (b"ic13", 256),
]


def resized_png(source, size):
    rgba = subprocess.run(
        ["convert", str(source), "-filter", "Lanczos", "-resize", f"{size}x{size}!",
         "-depth", "8", "rgba:-"],
        check=True, capture_output=True).stdout
    return encode_png(size, size, rgba)


def ico(images):
    """A Windows icon file whose entries are PNG images, in the given order."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, data = b"", b""
    for size, png in images:
        side = 0 if size == 256 else size  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(png), offset)
        data += png
        offset += len(png)
    return header + entries + data


def icns(images):
    body = b"".join(kind + struct.pack(">I", 8 + len(png)) + png for kind, png in images)
    return b"icns" + struct.pack(">I", 8 + len(body)) + body


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    source = root / "ui" / "icon.png"
    target = root / "icons"
    target.mkdir(exist_ok=True)
    sizes = set(PNG_SIZES.values()) | set(ICO_SIZES) | {size for _, size in ICNS_TYPES}
    png = {size: resized_png(source, size) for size in sorted(sizes)}
    files = {name: png[size] for name, size in PNG_SIZES.items()}
    files["icon.ico"] = ico([(size, png[size]) for size in ICO_SIZES])
    files["icon.icns"] = icns([(kind, png[size]) for kind, size in ICNS_TYPES])
    for name, content in files.items():
        (target / name).write_bytes(content)
        print(f"wrote {target / name}")


if __name__ == "__main__":
    sys.exit(main())
