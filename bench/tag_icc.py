#!/usr/bin/python3
"""bench/tag_icc.py SRC DST PROFILE: copies the bench's picture folder SRC to DST with
every JPEG tagged with the ICC profile PROFILE (APP2 ICC_PROFILE segments put after the
JFIF/EXIF segments; the compressed data is left as it is), and writes DST/markers.txt with
each marker colour as it shows once converted from PROFILE to sRGB (littleCMS through
Pillow, relative colorimetric)."""
import os
import shutil
import sys

from PIL import Image, ImageCms

CHUNK = 65519  # the most profile bytes one APP2 segment holds


def app2_segments(icc):
    chunks = [icc[i:i + CHUNK] for i in range(0, len(icc), CHUNK)]
    out = b""
    for n, chunk in enumerate(chunks, 1):
        body = b"ICC_PROFILE\0" + bytes([n, len(chunks)]) + chunk
        out += b"\xff\xe2" + (len(body) + 2).to_bytes(2, "big") + body
    return out


def tag(jpeg, icc):
    assert jpeg[:2] == b"\xff\xd8", "not a JPEG"
    pos = 2
    while jpeg[pos] == 0xFF and jpeg[pos + 1] in (0xE0, 0xE1):  # keep JFIF/EXIF first
        pos += 2 + int.from_bytes(jpeg[pos + 2:pos + 4], "big")
    return jpeg[:pos] + app2_segments(icc) + jpeg[pos:]


def converted(rgb, profile):
    pixel = Image.new("RGB", (1, 1), rgb)
    transform = ImageCms.buildTransform(ImageCms.ImageCmsProfile(profile), ImageCms.createProfile("sRGB"),
                                        "RGB", "RGB", renderingIntent=ImageCms.Intent.RELATIVE_COLORIMETRIC)
    return ImageCms.applyTransform(pixel, transform).getpixel((0, 0))


def main(src, dst, profile):
    icc = open(profile, "rb").read()
    shutil.rmtree(dst, ignore_errors=True)
    shutil.copytree(src, dst)
    markers = []
    for line in open(os.path.join(src, "markers.txt")):
        name, *rgb = line.split()
        if name.endswith(".jpg"):
            path = os.path.join(dst, name)
            with open(path, "rb") as f:
                data = f.read()
            with open(path, "wb") as f:
                f.write(tag(data, icc))
            rgb = converted(tuple(int(v) for v in rgb), profile)
        markers.append(f"{name} {' '.join(str(int(v)) for v in rgb)}\n")
    with open(os.path.join(dst, "markers.txt"), "w") as f:
        f.writelines(markers)


if __name__ == "__main__":
    main(*sys.argv[1:4])
