#!/usr/bin/python3
"""Draws the program's pictures and writes them as Windows resources files:
main_window.ico (the window's icon, ten images), program.ico (the program
file's DEFAULT_ICON) and hand.cur (the link's pointing hand, hot spot 6, 1).
Usage: make_program_art.py OUTPUT_DIR"""

import struct
import sys
from pathlib import Path

from PIL import Image, ImageDraw

# The 16 colours of the standard VGA palette, as 4-bit images use them.
VGA_PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def emblem(size, body, accent):
    """A rounded tile holding a white sheet with a coloured arrow: drawn
    large and scaled down, so every size shows the same picture."""
    big = size * 8
    picture = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    draw = ImageDraw.Draw(picture)
    draw.rounded_rectangle([big * 0.04, big * 0.04, big * 0.96, big * 0.96],
                           radius=big * 0.18, fill=body + (255,))
    draw.polygon([(big * 0.28, big * 0.18), (big * 0.62, big * 0.18), (big * 0.74, big * 0.30),
                  (big * 0.74, big * 0.82), (big * 0.28, big * 0.82)], fill=(255, 255, 255, 255))
    draw.polygon([(big * 0.40, big * 0.34), (big * 0.60, big * 0.34), (big * 0.60, big * 0.52),
                  (big * 0.70, big * 0.52), (big * 0.50, big * 0.72), (big * 0.30, big * 0.52),
                  (big * 0.40, big * 0.52)], fill=accent + (255,))
    return picture.resize((size, size), Image.LANCZOS)


def and_mask(picture):
    """Rows bottom-up, one bit a pixel, 1 where the pixel is transparent."""
    width, height = picture.size
    stride = ((width + 31) // 32) * 4
    rows = []
    for y in reversed(range(height)):
        row = bytearray(stride)
        for x in range(width):
            if picture.getpixel((x, y))[3] < 128:
                row[x // 8] |= 0x80 >> (x % 8)
        rows.append(bytes(row))
    return b"".join(rows)


def info_header(width, height, bit_count, palette_size):
    stride = ((width * bit_count + 31) // 32) * 4
    return struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bit_count, 0,
                       stride * height, 0, 0, palette_size, 0)


def nearest(palette, colour):
    return min(range(len(palette)),
               key=lambda i: sum((a - b) ** 2 for a, b in zip(palette[i], colour)))


def palette_dib(picture, bit_count):
    width, height = picture.size
    if bit_count == 4:
        palette = VGA_PALETTE
        indices = [[nearest(palette, picture.getpixel((x, y))[:3]) for x in range(width)]
                   for y in range(height)]
    else:
        flat = Image.new("RGB", picture.size, (0, 0, 0))
        flat.paste(picture, mask=picture.split()[3])
        quantized = flat.quantize(colors=256)
        raw = quantized.getpalette()[:768]
        raw += [0] * (768 - len(raw))
        palette = [tuple(raw[i:i + 3]) for i in range(0, 768, 3)]
        indices = [[quantized.getpixel((x, y)) for x in range(width)] for y in range(height)]
    stride = ((width * bit_count + 31) // 32) * 4
    rows = []
    for y in reversed(range(height)):
        row = bytearray(stride)
        for x in range(width):
            index = 0 if picture.getpixel((x, y))[3] < 128 else indices[y][x]
            if bit_count == 4:
                row[x // 2] |= index << (4 if x % 2 == 0 else 0)
            else:
                row[x] = index
        rows.append(bytes(row))
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    return (info_header(width, height, bit_count, len(palette)) + colours + b"".join(rows)
            + and_mask(picture))


def rgba_dib(picture):
    width, height = picture.size
    rows = []
    for y in reversed(range(height)):
        rows.append(b"".join(struct.pack("<BBBB", b, g, r, a)
                             for r, g, b, a in (picture.getpixel((x, y)) for x in range(width))))
    return info_header(width, height, 32, 0) + b"".join(rows) + and_mask(picture)


def icon_file(images, kind=1, hot_spots=None):
    """images: (width, height, colour_count, bit_count, dib) in directory order."""
    header = struct.pack("<HHH", 0, kind, len(images))
    offset = 6 + 16 * len(images)
    entries, bodies = b"", b""
    for index, (width, height, colours, bit_count, dib) in enumerate(images):
        if hot_spots:
            planes, bits = hot_spots[index]
        else:
            planes, bits = 1, bit_count
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, colours % 256, 0,
                               planes, bits, len(dib), offset)
        bodies += dib
        offset += len(dib)
    return header + entries + bodies


def window_icon():
    body, accent = (32, 96, 176), (232, 120, 16)
    images = []
    for bit_count in (4, 8):
        for size in (48, 32, 16):
            images.append((size, size, 16 if bit_count == 4 else 0, bit_count,
                           palette_dib(emblem(size, body, accent), bit_count)))
    for size in (128, 48, 32, 16):
        images.append((size, size, 0, 32, rgba_dib(emblem(size, body, accent))))
    return icon_file(images)


def program_icon():
    body, accent = (40, 140, 72), (250, 210, 40)
    images = [(size, size, 16, 4, palette_dib(emblem(size, body, accent), 4)) for size in (32, 16)]
    images += [(size, size, 0, 32, rgba_dib(emblem(size, body, accent))) for size in (48, 32, 16)]
    return icon_file(images)


def hand_cursor():
    """A white pointing hand with a black outline, fingertip at (6, 1)."""
    scale = 8
    big = Image.new("L", (32 * scale, 32 * scale), 0)
    draw = ImageDraw.Draw(big)
    s = scale
    shapes = [
        [4.5 * s, 1 * s, 8.5 * s, 17 * s],      # index finger
        [8 * s, 9 * s, 12 * s, 18 * s],         # middle finger
        [11.5 * s, 10 * s, 15.5 * s, 18 * s],   # ring finger
        [15 * s, 11 * s, 19 * s, 19 * s],       # little finger
        [4.5 * s, 14 * s, 19 * s, 26 * s],      # palm
        [7 * s, 25 * s, 17 * s, 30 * s],        # wrist
    ]
    for shape in shapes:
        draw.rounded_rectangle(shape, radius=2 * s, fill=255)
    draw.polygon([(1 * s, 15 * s), (3 * s, 13.5 * s), (6 * s, 17 * s), (6 * s, 22 * s)], fill=255)
    hand = big.resize((32, 32), Image.BOX).point(lambda v: 255 if v >= 128 else 0)
    inside = lambda x, y: 0 <= x < 32 and 0 <= y < 32 and hand.getpixel((x, y)) == 255
    xor_rows, and_rows = [], []
    for y in reversed(range(32)):
        xor_row, and_row = bytearray(4), bytearray(4)
        for x in range(32):
            if inside(x, y):
                edge = not all(inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                if not edge:
                    xor_row[x // 8] |= 0x80 >> (x % 8)  # white inside, black outline
            else:
                and_row[x // 8] |= 0x80 >> (x % 8)  # transparent around it
        xor_rows.append(bytes(xor_row))
        and_rows.append(bytes(and_row))
    palette = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    dib = info_header(32, 32, 1, 2) + palette + b"".join(xor_rows) + b"".join(and_rows)
    return icon_file([(32, 32, 2, 1, dib)], kind=2, hot_spots=[(6, 1)])


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    (out / "main_window.ico").write_bytes(window_icon())
    (out / "program.ico").write_bytes(program_icon())
    (out / "hand.cur").write_bytes(hand_cursor())


if __name__ == "__main__":
    main()
