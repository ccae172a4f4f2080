#!/usr/bin/env python3
"""Writes the baby delivery level's generated assets into assets/ (run once; the outputs are committed).

Screen_Red.png: the alarm overlay. It covers the whole 768 x 1024 window and
blinks up to full opacity, so it is a red glow along the edges with a clear
middle: a plain placeholder box would hide the patient, the arrows and the
pins for as long as the alarm runs.

Blood_Fountain.plist: a short red spurt where the blade or a staple goes in; it
ends by itself. It tints the shell's CelebrationSpark.png. (The level's other
particle files are shared with the knee level and written by hand.)
"""
import struct
import sys
import zlib
from pathlib import Path


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    Path(path).write_bytes(png)


def red_glow(width=768, height=1024, band=150):
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            edge = min(x, y, width - 1 - x, height - 1 - y)
            a = max(0.0, 1.0 - edge / band) ** 2
            row += bytes((230, 20, 20, int(round(a * 200))))
        rows.append(bytes(row))
    return width, height, rows


def plist(entries):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>"]
    for key, value in entries.items():
        lines.append(f"\t<key>{key}</key>")
        if isinstance(value, str):
            lines.append(f"\t<string>{value}</string>")
        elif isinstance(value, int):
            lines.append(f"\t<integer>{value}</integer>")
        else:
            lines.append(f"\t<real>{value}</real>")
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def emitter(**overrides):
    base = {
        "textureFileName": "CelebrationSpark.png",
        "emitterType": 0,
        "blendFuncSource": 770,
        "blendFuncDestination": 771,
        "gravityx": 0.0,
        "gravityy": 0.0,
        "radialAcceleration": 0.0,
        "radialAccelVariance": 0.0,
        "tangentialAcceleration": 0.0,
        "tangentialAccelVariance": 0.0,
        "sourcePositionVariancex": 0.0,
        "sourcePositionVariancey": 0.0,
        "rotationStart": 0.0,
        "rotationStartVariance": 0.0,
        "rotationEnd": 0.0,
        "rotationEndVariance": 0.0,
        "duration": -1.0,
        "maxParticles": 40,
        "particleLifespan": 1.0,
        "particleLifespanVariance": 0.0,
        "angle": 90.0,
        "angleVariance": 0.0,
        "speed": 0.0,
        "speedVariance": 0.0,
        "startParticleSize": 16.0,
        "startParticleSizeVariance": 0.0,
        "finishParticleSize": 8.0,
        "finishParticleSizeVariance": 0.0,
    }
    colours = {}
    for stage in ("start", "finish"):
        for part in ("Red", "Green", "Blue", "Alpha"):
            colours[f"{stage}Color{part}"] = 1.0
            colours[f"{stage}ColorVariance{part}"] = 0.0
    base.update(colours)
    base.update(overrides)
    return base


def colour(stage, r, g, b, a):
    return {f"{stage}ColorRed": r, f"{stage}ColorGreen": g, f"{stage}ColorBlue": b, f"{stage}ColorAlpha": a}


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets")
    write_png(out / "Screen_Red.png", *red_glow())
    files = {
        "Blood_Fountain.plist": emitter(
            duration=0.25,
            maxParticles=30,
            particleLifespan=0.6,
            particleLifespanVariance=0.2,
            angle=90.0,
            angleVariance=35.0,
            speed=160.0,
            speedVariance=50.0,
            gravityy=-600.0,
            startParticleSize=14.0,
            startParticleSizeVariance=4.0,
            finishParticleSize=6.0,
            **colour("start", 0.8, 0.05, 0.05, 1.0),
            **colour("finish", 0.5, 0.0, 0.0, 0.0),
        ),
    }
    for name, entries in files.items():
        (out / name).write_text(plist(entries))


if __name__ == "__main__":
    main()
