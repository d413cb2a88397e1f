"""The files of a source that velmorant_pack_assets wrote, as the program
serves them: each array is one brotli stream, decoded with the brotli tool
that packed it."""

import re
import subprocess
from pathlib import Path

ARRAY = re.compile(r"constexpr std::uint8_t (ASSET_\d+)\[\] = \{(.*?)\};", re.S)
ENTRY = re.compile(r'\{"([^"]*)", (ASSET_\d+), sizeof ASSET_\d+\}')


def packed_files(source):
    """Key ("/index.html") to decoded bytes."""
    text = Path(source).read_text()
    arrays = {name: bytes(int(byte, 16) for byte in re.findall(r"0x([0-9a-f]{2})", body))
              for name, body in ARRAY.findall(text)}
    return {key: subprocess.run(["brotli", "-dc"], input=arrays[name], capture_output=True,
                                check=True).stdout
            for key, name in ENTRY.findall(text)}
