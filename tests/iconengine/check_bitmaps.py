#!/usr/bin/python3
"""Real clients read the bitmaps of icon images that the program wrote.

Usage: check_bitmaps.py FIXTURE_DIR (BMP | DIR)... [--source NAME]

Each BMP is named after its source (ico-NAME.ico.bmp or module-NAME.bmp, or
NAME.bmp with --source) and must hold the XOR pixels of the source's first
image. The expected pixels are decoded here from the source's own bytes: the
.ico file's first directory entry, or the module fixture's image file.
Pillow and ImageMagick must both open the BMP and decode exactly those pixels.
"""
import argparse
import struct
import subprocess
import sys
from pathlib import Path

from PIL import Image

# The first image of each module fixture (see tests/fixtures/make-module-fixtures).
MODULE_FIRST_IMAGES = {
    "one-group-x64.dll": "a.bin",
    "one-group-x86.dll": "a.bin",
    "three-groups-x86.dll": "c.bin",
    "three-groups-x64.dll": "c.bin",
    "library.icl": "a.bin",
}


def first_ico_image(path):
    data = path.read_bytes()
    size, offset = struct.unpack_from("<II", data, 6 + 8)
    return data[offset:offset + size]


def xor_pixels(dib):
    """(width, height, RGB bytes top-down) of a DIB's colour part."""
    header_size, width, height, _planes, bits = struct.unpack_from("<IiiHH", dib, 0)
    colours_used = struct.unpack_from("<I", dib, 32)[0]
    height //= 2
    colours = colours_used or ({1: 2, 4: 16, 8: 256}.get(bits, 0))
    palette = [dib[header_size + 4 * i:header_size + 4 * i + 3][::-1] for i in range(colours)]
    start = header_size + 4 * colours
    line = ((bits * width + 31) // 32) * 4
    rows = []
    for y in range(height):
        row = dib[start + y * line:start + (y + 1) * line]
        pixels = bytearray()
        for x in range(width):
            if bits >= 24:
                step = bits // 8
                pixels += row[x * step:x * step + 3][::-1]
            else:
                per_byte = 8 // bits
                byte = row[x // per_byte]
                shift = 8 - bits * (x % per_byte + 1)
                pixels += palette[(byte >> shift) & ((1 << bits) - 1)]
        rows.append(bytes(pixels))
    return width, height, b"".join(reversed(rows))


def pillow_pixels(path):
    with Image.open(path) as image:
        return image.size, image.convert("RGB").tobytes()


def magick_pixels(path):
    size = subprocess.run(["/usr/bin/identify", "-format", "%w %h", str(path)],
                          check=True, capture_output=True, text=True).stdout.split()
    raw = subprocess.run(["/usr/bin/convert", str(path), "-depth", "8", "rgb:-"],
                         check=True, capture_output=True).stdout
    return (int(size[0]), int(size[1])), raw


def source_image(fixtures, bmp, source):
    name = source or bmp.name[:-len(".bmp")]
    if name.startswith("ico-"):
        return first_ico_image(fixtures / "ico" / name[len("ico-"):])
    if name.startswith("module-"):
        return (fixtures / "module" / "images" / MODULE_FIRST_IMAGES[name[len("module-"):]]).read_bytes()
    raise SystemExit(f"{bmp}: no source known for {name}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("fixtures", type=Path)
    parser.add_argument("bitmaps", nargs="+", type=Path)
    parser.add_argument("--source", help="source name (ico-NAME or module-NAME) for every BMP")
    arguments = parser.parse_args()
    bitmaps = []
    for path in arguments.bitmaps:
        bitmaps += sorted(path.glob("*.bmp")) if path.is_dir() else [path]
    if not bitmaps:
        print("no bitmaps to check")
        return 1
    failures = 0
    for bmp in bitmaps:
        width, height, expected = xor_pixels(source_image(arguments.fixtures, bmp, arguments.source))
        for reader in (pillow_pixels, magick_pixels):
            try:
                size, pixels = reader(bmp)
            except Exception as error:  # a reader that cannot open the file
                print(f"{bmp.name}: {reader.__name__} fails: {error}")
                failures += 1
                continue
            if size != (width, height) or pixels != expected:
                differing = sum(a != b for a, b in zip(pixels, expected))
                print(f"{bmp.name}: {reader.__name__} decodes {size}, {differing} bytes differ "
                      f"from the XOR pixels {width}x{height}")
                failures += 1
        print(f"{bmp.name}: checked {width}x{height}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
