#!/usr/bin/python3
"""Writes a table of PNGs, chunk by chunk, for the test of the PNG plug-in's
row reading: every colour type and bit depth, tRNS, palettes shorter than
their indices, odd and one-pixel widths, every filter type, the IDAT stream
in one chunk or many, and broken streams.

make_png_rows.py OUTDIR writes OUTDIR/<name>.png; a name starts with "ok-"
when the picture is sound, "fail-" when no decoder may deliver it and "any-"
when libpng's verdict decides.
"""
import os
import random
import struct
import sys
import zlib

CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def chunk(kind, body, bad_crc=False):
    crc = zlib.crc32(kind + body) ^ (1 if bad_crc else 0)
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", crc)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def filter_row(kind, row, prior, bpp):
    out = bytearray()
    for i, x in enumerate(row):
        a = row[i - bpp] if i >= bpp else 0
        b = prior[i]
        c = prior[i - bpp] if i >= bpp else 0
        predictor = [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]
        out.append((x - predictor) & 0xFF)
    return bytes([kind]) + bytes(out)


def picture(rng, ct, depth, w, h):
    """Unfiltered rows of random samples; palette indices below 2^depth."""
    row_bytes = (w * CHANNELS[ct] * depth + 7) // 8
    return [bytes(rng.randrange(256) for _ in range(row_bytes)) for _ in range(h)]


def stream(rows, ct, depth, filters):
    bpp = max(1, CHANNELS[ct] * depth // 8)
    prior = bytes(len(rows[0]))
    data = b""
    for y, row in enumerate(rows):
        data += filter_row(filters[y % len(filters)], row, prior, bpp)
        prior = row
    return data


def png(w, h, ct, depth, idat, extra=b"", pieces=1, bad_crc_piece=-1):
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, depth, ct, 0, 0, 0)) + extra
    size = max(1, -(-len(idat) // pieces))
    for i, at in enumerate(range(0, len(idat), size)):
        out += chunk(b"IDAT", idat[at:at + size], bad_crc=i == bad_crc_piece)
    return out + chunk(b"IEND", b"")


def sample_key(rows, ct, depth):
    """A tRNS key that occurs in the picture: the first pixel's samples."""
    if ct == 0:
        value = rows[0][0] >> (8 - depth) if depth < 8 else rows[0][0] if depth == 8 else rows[0][0] << 8 | rows[0][1]
        return struct.pack(">H", value)
    if depth == 8:
        return struct.pack(">HHH", rows[0][0], rows[0][1], rows[0][2])
    return rows[0][0:6]


def main():
    out = sys.argv[1]
    rng = random.Random(7)
    files = {}
    every_filter = [0, 1, 2, 3, 4, 4, 3, 1]
    layouts = [(0, [1, 2, 4, 8, 16]), (2, [8, 16]), (3, [1, 2, 4, 8]), (4, [8, 16]), (6, [8, 16])]
    for ct, depths in layouts:
        for depth in depths:
            for w, h in ((61, 13), (1, 5)):
                rows = picture(rng, ct, depth, w, h)
                idat = zlib.compress(stream(rows, ct, depth, every_filter), 6)
                name = f"ok-ct{ct}-{depth}bit-{w}x{h}"
                extra = b""
                if ct == 3:
                    # Fewer colours than the indices reach: the rest are black.
                    count = max(1, (1 << depth) * 3 // 4)
                    extra = chunk(b"PLTE", bytes(rng.randrange(256) for _ in range(3 * count)))
                files[name] = png(w, h, ct, depth, idat, extra)
                files[name + "-in-pieces"] = png(w, h, ct, depth, idat, extra, pieces=7)
                if ct == 3:
                    trns = chunk(b"tRNS", bytes(rng.randrange(256) for _ in range(max(1, count // 2))))
                    files[name + "-trns"] = png(w, h, ct, depth, idat, extra + trns)
                elif ct in (0, 2):
                    key = sample_key(rows, ct, depth)
                    files[name + "-trns"] = png(w, h, ct, depth, idat, chunk(b"tRNS", key))
                    if depth < 16:
                        # Bits above the depth, which libpng masks off.
                        high = bytes(b | 1 if i % 2 == 0 else b for i, b in enumerate(key))
                        files[name.replace("ok-", "any-") + "-trns-high-bits"] = png(
                            w, h, ct, depth, idat, chunk(b"tRNS", high))

    # Broken streams on a sound RGB picture.
    w, h = 33, 9
    rows = picture(rng, 2, 8, w, h)
    raw = stream(rows, 2, 8, every_filter)
    idat = zlib.compress(raw, 6)
    sound = png(w, h, 2, 8, idat, pieces=4)
    files["fail-truncated-in-idat"] = sound[: len(sound) // 2]
    files["fail-bad-crc"] = png(w, h, 2, 8, idat, pieces=4, bad_crc_piece=2)
    files["fail-zlib-garbage"] = png(w, h, 2, 8, idat[:2] + bytes(rng.randrange(256) for _ in range(len(idat) - 2)))
    files["fail-rows-missing"] = png(w, h, 2, 8, zlib.compress(raw[: len(raw) - (3 * w + 1) * 2]))
    files["fail-bad-filter"] = png(w, h, 2, 8, zlib.compress(raw[: 3 * w + 1] + b"\x05" + raw[3 * w + 2:]))
    files["any-row-too-many"] = png(w, h, 2, 8, zlib.compress(raw + raw[: 3 * w + 1]))
    files["any-bad-adler"] = png(w, h, 2, 8, idat[:-1] + bytes([idat[-1] ^ 1]))
    files["ok-empty-idat-between"] = (
        b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
        + chunk(b"IDAT", idat[:10]) + chunk(b"IDAT", b"") + chunk(b"IDAT", idat[10:]) + chunk(b"IEND", b""))
    for name, data in files.items():
        with open(os.path.join(out, name + ".png"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
