#!/usr/bin/python3
"""Real clients read the .ico files the engine rewrote.

Usage: check_rewritten_icons.py REWRITTEN_DIR ORIGINAL_DIR

Every file in REWRITTEN_DIR must open in Pillow and in ImageMagick, hold as
many images as its original in ORIGINAL_DIR, and decode to the same pixels.
"""
import subprocess
import sys
from pathlib import Path

from PIL import Image


def pillow_frames(path):
    """Every image of an .ico file as Pillow decodes it, largest first."""
    with Image.open(path) as icon:
        frames = []
        for size in sorted(icon.info["sizes"], reverse=True):
            icon.size = size
            frames.append(icon.convert("RGBA").tobytes())
        return frames


def magick_frames(path):
    """Every image as ImageMagick decodes it, as raw RGBA, in file order."""
    count = int(subprocess.run(["/usr/bin/identify", "-format", "%n\n", str(path)],
                               check=True, capture_output=True, text=True).stdout.split()[0])
    frames = []
    for index in range(count):
        raw = subprocess.run(["/usr/bin/convert", f"{path}[{index}]", "-depth", "8", "rgba:-"],
                             check=True, capture_output=True).stdout
        frames.append(raw)
    return frames


def main():
    rewritten_dir, original_dir = Path(sys.argv[1]), Path(sys.argv[2])
    files = sorted(rewritten_dir.glob("*.ico"))
    if not files:
        print(f"no rewritten icons in {rewritten_dir}")
        return 1
    failures = 0
    for rewritten in files:
        original = original_dir / rewritten.name
        differing = []
        for reader in (pillow_frames, magick_frames):
            ours, theirs = reader(rewritten), reader(original)
            if ours != theirs:
                differing.append(f"{reader.__name__} decodes other pixels "
                                 f"({len(ours)} images against {len(theirs)})")
        for difference in differing:
            print(f"{rewritten.name}: {difference}")
        if not differing:
            print(f"{rewritten.name}: Pillow and ImageMagick decode the same pixels as the original")
        failures += len(differing)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
