"""Images out of the module against Pillow: .ico bytes it reads back, BMP
bytes, pixels, and the best image for a size as RGBA and as PNG."""
import io
import struct

import pytest
from PIL import Image, IcoImagePlugin

import tesvarov
from fixture_paths import ICONS, IMAGING, MODULES

# Fixtures whose every image Pillow draws as Windows does (not 16-bit
# pixels, nor 32-bit ones with every alpha byte 0, where the two differ on
# purpose: tests/imaging/check_against_pillow.py compares those).
DRAWN_ALIKE = [MODULES / "one-group-x64.dll", MODULES / "png-group-x86.dll",
               MODULES / "library.icl", ICONS / "palette4.ico", ICONS / "mono.ico",
               IMAGING / "depth1.ico", IMAGING / "depth8-few.ico", IMAGING / "depth24.ico",
               IMAGING / "depth32.ico", IMAGING / "png-palette.ico", IMAGING / "several.ico"]


def pillow_frames(ico):
    """Pillow's RGBA drawing of each image of .ico bytes, in the file's order
    (Pillow orders them by size)."""
    icon = IcoImagePlugin.IcoFile(io.BytesIO(ico))
    by_offset = {entry["offset"]: index for index, entry in enumerate(icon.entry)}
    count = struct.unpack_from("<H", ico, 4)[0]
    offsets = [struct.unpack_from("<I", ico, 6 + 16 * index + 12)[0] for index in range(count)]
    return [icon.frame(by_offset[offset]).convert("RGBA") for offset in offsets]


def picture(width, height, rgba):
    return Image.frombuffer("RGBA", (width, height), rgba, "raw", "RGBA", 0, 1)


def premultiplied(image):
    return [(r * a / 255, g * a / 255, b * a / 255, a) for r, g, b, a in image.getdata()]


def assert_same_pixels(ours, theirs, label):
    """The same alpha everywhere, the same colour wherever a pixel shows."""
    assert ours.size == theirs.size, label
    differing = sum(1 for (r, g, b, a), (tr, tg, tb, ta) in zip(ours.getdata(), theirs.getdata())
                    if a != ta or (a != 0 and (r, g, b) != (tr, tg, tb)))
    assert differing == 0, f"{label}: {differing} pixels differ from Pillow's"


@pytest.mark.parametrize("fixture", DRAWN_ALIKE, ids=lambda path: path.name)
def test_ico_reads_back_in_pillow_with_the_pixels_we_draw(fixture):
    with tesvarov.open(fixture) as source:
        group = source.groups[0]
        frames = pillow_frames(group.ico())
        assert len(frames) == len(group.images)
        for image, frame in zip(group.images, frames):
            width, height, rgba = image.rgba()
            assert (width, height) == (image.width, image.height)
            assert_same_pixels(picture(width, height, rgba), frame, repr(image))


@pytest.mark.parametrize("fixture", [MODULES / "one-group-x86.dll", IMAGING / "depth24.ico",
                                     IMAGING / "depth8-few.ico"], ids=lambda path: path.name)
def test_bmp_is_the_first_image_without_its_mask(fixture):
    with tesvarov.open(fixture) as source:
        group = source.groups[0]
        first = group.images[0]
        bmp = Image.open(io.BytesIO(group.bmp()))
        assert bmp.format == "BMP" and bmp.size == (first.width, first.height)
        width, height, rgba = first.rgba()
        ours = picture(width, height, rgba).convert("RGB")
        assert list(bmp.convert("RGB").getdata()) == list(ours.getdata())


def test_best_image_unscaled_is_pillows_drawing_of_that_image():
    # several.ico: 16x16 4 bpp, 32x32 8 bpp, 32x32 32 bpp, 48x48 24 bpp, 256x256 PNG.
    with tesvarov.open(IMAGING / "several.ico") as source:
        frames = pillow_frames(source.groups[0].ico())
        for size, chosen in [(16, 0), (32, 2), (48, 3), (256, 4), (512, 4)]:
            width, height, rgba = source.best_rgba(size)
            ours = picture(width, height, rgba)
            assert_same_pixels(ours, frames[chosen], f"best for {size}")
            png = Image.open(io.BytesIO(source.best_png(size)))
            assert (png.format, png.mode) == ("PNG", "RGBA")
            assert png.tobytes() == rgba, f"best PNG for {size}"


def test_best_image_scaled_is_close_to_pillows_lanczos():
    with tesvarov.open(IMAGING / "several.ico") as source:
        frames = pillow_frames(source.groups[0].ico())
        for size, chosen in [(20, 2), (40, 3), (100, 4)]:
            width, height, rgba = source.best_rgba(size)
            assert (width, height) == (size, size)
            expected = frames[chosen].resize((size, size), Image.LANCZOS)
            worst = max(abs(m - t) for mine, theirs in zip(
                premultiplied(picture(width, height, rgba)), premultiplied(expected))
                        for m, t in zip(mine, theirs))
            assert worst <= 3, f"best for {size}: {worst:.1f} from Pillow's Lanczos"
            assert Image.open(io.BytesIO(source.best_png(size))).tobytes() == rgba


def test_best_image_of_a_group_keeps_its_proportions():
    with tesvarov.open(MODULES / "three-groups-x64.dll") as source:
        # ALPHA = 48x48 32 bpp, ZETA = 32x32 4 bpp, 4 = 16x16 8 bpp.
        assert [source.best_rgba(256, group)[:2] for group in range(3)] == [
            (48, 48), (32, 32), (16, 16)]
        assert source.best_rgba(24, group=0)[:2] == (24, 24)
        assert Image.open(io.BytesIO(source.best_png(256, group=2))).size == (16, 16)
    with tesvarov.open(IMAGING / "depth1.ico") as source:  # 13x9
        assert source.best_rgba(8)[:2] == (8, 6)
        assert Image.open(io.BytesIO(source.best_png(8))).size == (8, 6)
