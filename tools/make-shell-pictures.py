#!/usr/bin/env python3
"""Draws the shell's two generated pictures into assets/ (run once; the PNGs are committed).

RoundFadeMask.png: the round-fade transition's mask, opaque black with a round
hole in the middle. Centred on the 768 x 1024 window it covers the window at
its own size, and at 17 times its size the hole (80 wide, so 1360) is wider
than the window's diagonal (1280): the fade starts and ends fully open.

CelebrationSpark.png: a soft white dot that the burst particles tint.
"""
import math
import struct
import sys
import zlib
from pathlib import Path


def write_png(path, width, height, rows):
    """rows: one bytes object of RGBA pixels a row."""
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    Path(path).write_bytes(png)


def mask(size=1024, hole=80):
    c = (size - 1) / 2
    r = hole / 2
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            d = math.hypot(x - c, y - c)
            # A one-unit soft edge keeps the circle round when it is scaled up.
            a = max(0.0, min(1.0, d - r + 0.5))
            row += bytes((0, 0, 0, int(round(a * 255))))
        rows.append(bytes(row))
    return size, size, rows


def spark(size=32):
    c = (size - 1) / 2
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            d = math.hypot(x - c, y - c) / (size / 2)
            a = max(0.0, 1.0 - d) ** 1.5
            row += bytes((255, 255, 255, int(round(a * 255))))
        rows.append(bytes(row))
    return size, size, rows


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets")
    write_png(out / "RoundFadeMask.png", *mask())
    write_png(out / "CelebrationSpark.png", *spark())


if __name__ == "__main__":
    main()
