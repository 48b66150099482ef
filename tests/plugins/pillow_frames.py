#!/usr/bin/python3
"""Pillow's side of the frame tests: writes animations and multi-page TIFFs
from pictures.

pillow_frames.py write OUT FORMAT DURATION LOOP DISPOSAL BLEND DEFAULT IN...
    an animation (FORMAT PNG, or PNGP for palette pictures) or pages (FORMAT
    TIFF, the rest unused) of the pictures IN; DEFAULT 1 makes the first
    picture a default image outside the animation.
"""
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


write(*sys.argv[2:9], sys.argv[9:])
