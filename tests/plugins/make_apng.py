#!/usr/bin/python3
"""Writes an APNG of solid rectangles, chunk by chunk, for the plug-in tests.

make_apng.py OUT JSON, where JSON describes the file:
  canvas [w, h]; plays n; announce n (acTL's frame count, default: the frames);
  separate_default true: a green default image that is not part of the animation;
  frames: [{rect [x, y, w, h], rgba [r, g, b, a], dispose 0-2, blend 0-1,
            delay [num, den], repeat n (the frame n times), sequence n (a
            sequence number of its own), bad_crc, bad_data (zlib garbage)}];
  cut_in_frame k: the file ends halfway through frame k's data.
"""
import json
import struct
import sys
import zlib


def chunk(kind, body, bad_crc=False):
    crc = zlib.crc32(kind + body) ^ (1 if bad_crc else 0)
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", crc)


def pixels(w, h, rgba):
    row = b"\0" + bytes(rgba) * w
    return zlib.compress(row * h)


def main():
    out, description = sys.argv[1], json.loads(sys.argv[2])
    cw, ch = description["canvas"]
    frames = []
    for f in description["frames"]:
        frames += [f] * f.get("repeat", 1)
    data = bytearray(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", cw, ch, 8, 6, 0, 0, 0)))
    data += chunk(b"acTL", struct.pack(">II", description.get("announce", len(frames)), description.get("plays", 0)))
    seq = 0
    if description.get("separate_default"):
        data += chunk(b"IDAT", pixels(cw, ch, [0, 255, 0, 255]))
    cut = None
    for i, f in enumerate(frames):
        x, y, w, h = f["rect"]
        num, den = f.get("delay", [1, 10])
        seq = f.get("sequence", seq)
        control = struct.pack(">IIIIIHHBB", seq, w, h, x, y, num, den, f.get("dispose", 0), f.get("blend", 0))
        data += chunk(b"fcTL", control)
        seq += 1
        body = b"\x78\x9c garbage, no deflate stream" if f.get("bad_data") else pixels(w, h, f["rgba"])
        if i == 0 and not description.get("separate_default"):
            data += chunk(b"IDAT", body)
        else:
            data += chunk(b"fdAT", struct.pack(">I", seq) + body, f.get("bad_crc", False))
            seq += 1
        if description.get("cut_in_frame") == i:
            cut = len(data) - 6
    data += chunk(b"IEND", b"")
    with open(out, "wb") as file:
        file.write(data[:cut] if cut else data)


main()
