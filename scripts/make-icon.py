#!/usr/bin/env python3
"""Writes packaging/prairie.png, the game's icon: the revolver drawn by the game's own renderer.

Runs the built game in a window under SDL's offscreen driver with the icon scene (scenes/icon.json: a
camera on the revolver against the sky), takes the picture of one frame, cuts the square out of its
middle and shrinks it to SIZE x SIZE. Standard library only: PNG files are read and written here.

Usage: scripts/make-icon.py [path/to/prairie] [output.png]
"""

import os
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SIZE = 256


def read_png(path):
    """(width, height, rows of RGBA bytes) of an 8-bit RGB or RGBA, non-interlaced PNG."""
    data = Path(path).read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA pictures without interlacing are read")
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + predictor) & 0xFF
        previous = line
        if channels == 3:
            line = bytearray(b"".join(bytes(line[x:x + 3]) + b"\xff" for x in range(0, stride, 3)))
        rows.append(line)
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    Path(path).parent.mkdir(parents=True, exist_ok=True)
    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                           + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def square_and_shrink(width, height, rows, size):
    """The middle square of the picture, averaged down to size x size."""
    side = min(width, height)
    left, top = (width - side) // 2, (height - side) // 2
    out = []
    for y in range(size):
        y0, y1 = top + y * side // size, top + (y + 1) * side // size
        line = bytearray()
        for x in range(size):
            x0, x1 = left + x * side // size, left + (x + 1) * side // size
            total, count = [0, 0, 0, 0], 0
            for row in rows[y0:y1]:
                for px in range(x0, x1):
                    for c in range(4):
                        total[c] += row[px * 4 + c]
                    count += 1
            line += bytes(t // count for t in total)
        out.append(line)
    return out


def main():
    game = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build" / "dev" / "prairie"
    target = Path(sys.argv[2]) if len(sys.argv) > 2 else ROOT / "packaging" / "prairie.png"
    with tempfile.TemporaryDirectory() as folder:
        shot = Path(folder) / "icon-frame.png"
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        subprocess.run([str(game), "--scene", "scenes/icon.json", "--window", "540x960", "--frames", "12",
                        "--screenshot", str(shot), "--screenshot-frame", "10", "--prefs",
                        str(Path(folder) / "prefs.json")], check=True, env=env)
        width, height, rows = read_png(shot)
    write_png(target, SIZE, SIZE, square_and_shrink(width, height, rows, SIZE))
    print(f"wrote {target}")


if __name__ == "__main__":
    main()
