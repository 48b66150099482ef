#!/usr/bin/python3
"""Writes a little-endian TIFF of N pages of one gray pixel each, page n's
pixel being n % 256, its directories chained one after the other.

make_tiff_pages.py OUT N
"""
import struct
import sys


def main():
    out, count = sys.argv[1], int(sys.argv[2])
    data = bytearray(b"II*\0" + struct.pack("<I", 8))
    for n in range(count):
        start = len(data)
        pixel = start + 2 + 8 * 12 + 4
        tags = [(256, 3, 1), (257, 3, 1), (258, 3, 8), (259, 3, 1), (262, 3, 1), (273, 4, pixel), (278, 3, 1),
                (279, 4, 1)]
        data += struct.pack("<H", len(tags))
        for tag, kind, value in tags:
            data += struct.pack("<HHI", tag, kind, 1)
            data += struct.pack("<HH", value, 0) if kind == 3 else struct.pack("<I", value)
        data += struct.pack("<I", pixel + 2 if n + 1 < count else 0)  # the next directory, word aligned
        data += bytes([n % 256, 0])
    with open(out, "wb") as file:
        file.write(data)


main()
