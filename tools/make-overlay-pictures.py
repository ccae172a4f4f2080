#!/usr/bin/env python3
"""Draws the levels' see-through pictures into assets/ (run once; the PNGs are committed).

A placeholder is opaque, and these lie over what the player works on, so as
placeholders they would hide it.

Screen_Red.png: the alarm, a red wash over the whole screen that deepens towards the edges.
Black_BackgroundBg.png: the dimmer under a popup, black at half opacity.
Popup_Frame.png: the heart level's popup frame, a border round an open middle.
HalfWire_n_1.png, HalfWire_n_2.png, FullWiren.png: the popup's tubes. Each
half runs from its place (the picture's middle) out to the end pad of its
side, so the player sees where to pick a tube up and where to take it; the
whole tube runs from pad to pad through the middle.
"""
import math
import struct
import sys
import zlib
from pathlib import Path

W, H = 768, 1024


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


def alarm():
    rows = []
    for y in range(H):
        row = bytearray()
        for x in range(W):
            # 0 in the middle, 1 at the nearest edge.
            edge = max(abs(x - W / 2) / (W / 2), abs(y - H / 2) / (H / 2))
            a = 0.18 + 0.5 * edge ** 3
            row += bytes((220, 20, 20, int(round(a * 255))))
        rows.append(bytes(row))
    return W, H, rows


def dimmer():
    row = bytes((0, 0, 0, 128)) * W
    return W, H, [row] * H


def frame(width=700, height=780, border=22):
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            inside = border <= x < width - border and border <= y < height - border
            row += bytes((0, 0, 0, 0)) if inside else bytes((90, 60, 30, 255))
        rows.append(bytes(row))
    return width, height, rows


# Per tube: the places of its left half, right half and whole tube, its left
# and right end pads (the popup's space is the screen's), and its colour.
TUBES = [
    ((385, 644), (385, 644), (385, 644), (295, 678), (612, 579), (40, 90, 235)),
    ((392, 562), (392, 559), (393, 565), (154, 462), (658, 739), (20, 200, 210)),
    ((390, 319), (392, 317), (390, 312), (283, 342), (567, 307), (235, 220, 90)),
]


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def tube(centre, points, colour, width=18):
    """A tube through `points` (screen places) in a picture whose middle is `centre`."""
    reach_x = max(abs(x - centre[0]) for x, _ in points) + width
    reach_y = max(abs(y - centre[1]) for _, y in points) + width
    w, h = int(2 * reach_x), int(2 * reach_y)
    # Picture rows run top down; the screen's y runs up.
    local = [(x - centre[0] + w / 2, h / 2 - (y - centre[1])) for x, y in points]
    rows = []
    for row_y in range(h):
        row = bytearray()
        for row_x in range(w):
            d = min(segment_distance(row_x + 0.5, row_y + 0.5, *a, *b) for a, b in zip(local, local[1:]))
            a = max(0.0, min(1.0, width / 2 - d + 0.5))
            shade = 1.0 - 0.35 * min(1.0, d / (width / 2))
            row += bytes((int(colour[0] * shade), int(colour[1] * shade), int(colour[2] * shade), int(a * 255)))
        rows.append(bytes(row))
    return w, h, rows


def cut_end(centre, pad, gap=30):
    """Where a half starts: short of the middle, so an unjoined tube shows its cut."""
    dx, dy = pad[0] - centre[0], pad[1] - centre[1]
    d = math.hypot(dx, dy)
    return (centre[0] + dx * gap / d, centre[1] + dy * gap / d)


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets")
    write_png(out / "Screen_Red.png", *alarm())
    write_png(out / "Black_BackgroundBg.png", *dimmer())
    write_png(out / "Popup_Frame.png", *frame())
    for n, (left, right, whole, left_pad, right_pad, colour) in enumerate(TUBES, start=1):
        write_png(out / f"HalfWire_{n}_1.png", *tube(left, [cut_end(left, left_pad), left_pad], colour))
        write_png(out / f"HalfWire_{n}_2.png", *tube(right, [cut_end(right, right_pad), right_pad], colour))
        write_png(out / f"FullWire{n}.png", *tube(whole, [left_pad, whole, right_pad], colour, width=22))


if __name__ == "__main__":
    main()
