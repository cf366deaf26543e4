"""Our drawing of every fixture image against Pillow's drawing of the same
bytes: exactly (colours compared where alpha is not 0) when unscaled, and
close to Pillow's Lanczos when the thumbnailer scales.

Where Windows and Pillow differ on purpose the expectation says so:
- 16-bit pixels: GDI widens a 5-bit channel by repeating its top bits,
  Pillow by v * 255 // 31; Pillow's value is mapped back to v and widened.
- a 32-bit image whose alpha bytes are all 0: Windows uses the AND mask,
  Pillow the zero alpha; the expected alpha is Pillow's for the same picture
  stored at 24 bits with the same mask.

Usage: check_against_pillow.py RENDER_TOOL THUMBNAILER FIXTURES SCRATCH"""
import io
import shutil
import struct
import subprocess
import sys
from pathlib import Path

from PIL import Image, IcoImagePlugin

render_tool, thumbnailer, fixtures, scratch = sys.argv[1:5]
fixtures = Path(fixtures)
scratch = Path(scratch)
shutil.rmtree(scratch, ignore_errors=True)
scratch.mkdir(parents=True)
problems = []
checked = {"unscaled": 0, "scaled": 0, "refused": 0}
closest = {"worst": 0.0, "mean": 0.0}

TWIN_AT_24_BITS = {"zero-alpha.ico": "zero-alpha-as-24.ico"}
# The first icon group of module fixtures, as images/*.bin in group order.
MODULE_GROUPS = {
    "module/one-group-x64.dll": ["a", "b", "c"],
    "module/one-group-x86.exe": ["a", "b", "c"],
    "module/png-group-x64.dll": ["png256", "a"],
    "module/library.icl": ["a", "e"],
}


def directory(data):
    count = struct.unpack_from("<H", data, 4)[0]
    return [struct.unpack_from("<BBBBHHII", data, 6 + 16 * i) for i in range(count)]


def one_image_ico(image):
    bits = dib_bits(image) or 32
    return struct.pack("<HHHBBBBHHII", 0, 1, 1, 0, 0, 0, 0, 1, bits, len(image), 22) + image


def pillow_frames(data):
    """Pillow's RGBA drawing of each image, in the file's order."""
    ico = IcoImagePlugin.IcoFile(io.BytesIO(data))
    by_offset = {entry["offset"]: i for i, entry in enumerate(ico.entry)}
    return [ico.frame(by_offset[entry[7]]).convert("RGBA") for entry in directory(data)]


def image_bytes(data, index):
    entry = directory(data)[index]
    return data[entry[7]:entry[7] + entry[6]]


def dib_bits(image):
    if image[:8] == b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack_from("<H", image, 14)[0]


def all_alpha_zero(image):
    width, height2 = struct.unpack_from("<ii", image, 4)
    start = 40 + 4 * struct.unpack_from("<I", image, 32)[0]
    pixels = image[start:start + width * (height2 // 2) * 4]
    return all(b == 0 for b in pixels[3::4])


def widen_like_gdi(picture):
    def widen(value):
        five = round(value * 31 / 255)
        return (five << 3) | (five >> 2)
    r, g, b, a = picture.split()
    return Image.merge("RGBA", [channel.point(widen) for channel in (r, g, b)] + [a])


def compare_exact(label, ours, expected):
    if ours.size != expected.size:
        problems.append(f"{label}: size {ours.size}, Pillow {expected.size}")
        return
    mismatches = 0
    for (r, g, b, a), (er, eg, eb, ea) in zip(ours.getdata(), expected.getdata()):
        if a != ea or (a != 0 and (r, g, b) != (er, eg, eb)):
            mismatches += 1
    if mismatches:
        problems.append(f"{label}: {mismatches} of {ours.width * ours.height} pixels differ")


def premultiplied(picture):
    return [(r * a / 255, g * a / 255, b * a / 255, a) for r, g, b, a in picture.getdata()]


def compare_close(label, ours, expected):
    """Premultiplied channels within 3 of Pillow's everywhere, within 0.5 on average."""
    worst = 0.0
    total = 0.0
    for mine, theirs in zip(premultiplied(ours), premultiplied(expected)):
        for m, t in zip(mine, theirs):
            worst = max(worst, abs(m - t))
            total += abs(m - t)
    mean = total / (4 * ours.width * ours.height)
    closest["worst"] = max(closest["worst"], worst)
    closest["mean"] = max(closest["mean"], mean)
    if worst > 3 or mean > 0.5:
        problems.append(f"{label}: differs from Pillow's Lanczos by up to {worst:.1f}, "
                        f"{mean:.2f} on average")


def expected_for(name, data, index, frames):
    expected = frames[index]
    image = image_bytes(data, index)
    bits = dib_bits(image)
    if bits == 16:
        expected = widen_like_gdi(expected)
    if bits == 32 and all_alpha_zero(image):
        twin = (fixtures / "imaging" / TWIN_AT_24_BITS[name]).read_bytes()
        expected = expected.copy()
        expected.putalpha(pillow_frames(twin)[index].getchannel("A"))
    return expected


def render(source, label):
    out = scratch / label.replace("/", "_")
    out.mkdir()
    result = subprocess.run([render_tool, str(source), str(out)], capture_output=True, text=True)
    if result.returncode != 0:
        problems.append(f"{label}: render tool failed: {result.stderr.strip()}")
    return out


def check_unscaled(source, label, ico_data):
    out = render(source, label)
    frames = pillow_frames(ico_data)
    for index in range(len(frames)):
        ours_path = out / f"{index}.png"
        if not ours_path.exists():
            refused = out / f"{index}.refused"
            why = refused.read_text().strip() if refused.exists() else "nothing written"
            problems.append(f"{label} image {index}: {why}")
            continue
        ours = Image.open(ours_path).convert("RGBA")
        compare_exact(f"{label} image {index}", ours,
                      expected_for(Path(label).name, ico_data, index, frames))
        checked["unscaled"] += 1


# Every image of every icon-file fixture, drawn as it is.
for kind in ("imaging", "ico"):
    for source in sorted((fixtures / kind).glob("*.ico")):
        check_unscaled(source, f"{kind}/{source.name}", source.read_bytes())

# Module fixtures: the first group's images against the same images' bytes.
for module, images in MODULE_GROUPS.items():
    out = render(fixtures / module, module)
    for index, name in enumerate(images):
        wrapped = one_image_ico((fixtures / "module/images" / f"{name}.bin").read_bytes())
        ours = Image.open(out / f"{index}.png").convert("RGBA")
        compare_exact(f"{module} image {index}", ours, expected_for(name, wrapped, 0,
                                                                    pillow_frames(wrapped)))
        checked["unscaled"] += 1

# Refused images: a reason, never pixels; the thumbnailer writes nothing.
for source in sorted((fixtures / "imaging/refused").glob("*.ico")):
    label = f"refused/{source.name}"
    out = render(source, label)
    if not (out / "0.refused").exists():
        problems.append(f"{label}: drawn instead of refused")
    target = scratch / f"refused-{source.stem}.png"
    result = subprocess.run([thumbnailer, "-s", "32", str(source), str(target)],
                            capture_output=True)
    if result.returncode != 1 or target.exists():
        problems.append(f"{label}: thumbnailer exit {result.returncode}, output "
                        f"{'written' if target.exists() else 'absent'}")
    checked["refused"] += 1


# Scaled: the thumbnailer's choice and scaling against Pillow's Lanczos.
def chosen_index(data, size):
    entries = []
    for index, entry in enumerate(directory(data)):
        image = image_bytes(data, index)
        if dib_bits(image) is None:
            width, _ = Image.open(io.BytesIO(image)).size
            depth = 32
        else:
            width = struct.unpack_from("<i", image, 4)[0]
            depth = dib_bits(image)
        entries.append((index, width, depth))
    wide_enough = [e for e in entries if e[1] >= size]
    if wide_enough:
        return min(wide_enough, key=lambda e: (e[1], -e[2], e[0]))[0]
    return min(entries, key=lambda e: (-e[1], -e[2], e[0]))[0]


def fitted(width, height, box):
    if width <= box and height <= box:
        return width, height
    if width >= height:
        return box, max(1, round(height * box / width))
    return max(1, round(width * box / height)), box


for name in ("several.ico", "png-rgba.ico", "depth32.ico", "depth24.ico", "depth1.ico",
             "favicon.ico"):
    source = fixtures / "imaging" / name
    data = source.read_bytes()
    frames = pillow_frames(data)
    for size in (8, 16, 20, 24, 32, 40, 48, 64, 100, 128, 256):
        target = scratch / f"thumb-{source.stem}-{size}.png"
        result = subprocess.run([thumbnailer, "-s", str(size), str(source), str(target)],
                                capture_output=True, text=True)
        label = f"{name} at {size}"
        if result.returncode != 0:
            problems.append(f"{label}: exit {result.returncode}: {result.stderr.strip()}")
            continue
        ours = Image.open(target).convert("RGBA")
        index = chosen_index(data, size)
        expected = expected_for(name, data, index, frames)
        if ours.size != fitted(*expected.size, size):
            problems.append(f"{label}: {ours.size}, expected image {index} fitted to "
                            f"{fitted(*expected.size, size)}")
            continue
        if ours.size == expected.size:
            compare_exact(label, ours, expected)
        else:
            compare_close(label, ours, expected.resize(ours.size, Image.LANCZOS))
        checked["scaled"] += 1

print(f"checked {checked['unscaled']} images unscaled, {checked['scaled']} thumbnails scaled, "
      f"{checked['refused']} refused; scaled ones within {closest['worst']:.1f} of Pillow's "
      f"Lanczos (premultiplied), {closest['mean']:.2f} on average at most")
for problem in problems:
    print("FAIL", problem)
sys.exit(1 if problems else 0)
