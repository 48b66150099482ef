#!/usr/bin/python3
"""Pillow's side of the frame tests: writes animations and multi-page TIFFs
from pictures, and reads every frame back as the reference.

pillow_frames.py write OUT FORMAT DURATION LOOP DISPOSAL BLEND DEFAULT IN...
    an animation (FORMAT PNG, or PNGP for palette pictures) or pages (FORMAT
    TIFF, the rest unused) of the pictures IN; DEFAULT 1 makes the first picture a default image outside
    the animation.
pillow_frames.py read IN PREFIX
    every frame as PREFIX<n>.png (RGBA), then prints one JSON line:
    frames, durations, loop, default_image.
"""
import json
import sys

from PIL import Image


def write(out, fmt, duration, loop, disposal, blend, default, names):
    pictures = [Image.open(n) for n in names]
    if fmt == "TIFF":
        pictures[0].save(out, format="TIFF", save_all=True, append_images=pictures[1:])
        return
    if fmt == "PNGP":
        fmt = "PNG"
        pictures = [p.convert("RGBA").quantize(64) for p in pictures]
    pictures[0].save(out, format=fmt, save_all=True, append_images=pictures[1:], duration=int(duration),
                     loop=int(loop), disposal=int(disposal), blend=int(blend), default_image=default == "1")


def read(name, prefix):
    image = Image.open(name)
    durations = []
    for n in range(getattr(image, "n_frames", 1)):
        image.seek(n)
        image.convert("RGBA").save(f"{prefix}{n}.png")
        durations.append(image.info.get("duration", 0))
    print(json.dumps({"frames": len(durations), "durations": durations, "loop": image.info.get("loop"),
                      "default_image": bool(image.info.get("default_image"))}))


if sys.argv[1] == "write":
    write(*sys.argv[2:9], sys.argv[9:])
else:
    read(sys.argv[2], sys.argv[3])
