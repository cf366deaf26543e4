#!/usr/bin/python3
"""The program end to end on an X display: start tesvarov.exe in a Wine
virtual desktop, click its button, pick a module in the real open-file
dialog, read the real message box, check the written .ico against the
module's images and with ImageMagick and Pillow, and close the window with
the keyboard alone after each box (Esc, a cancelled confirmation, Esc
again, then OK).
Usage: end_to_end.py TESVAROV_EXE FIXTURE_DIR OUTPUT_DIR
(run by run-in-wine-display, which sets DISPLAY, the locale and the prefix)."""

import os
import shutil
import subprocess
import sys
import time
from pathlib import Path

from PIL import Image, ImageChops

DESKTOP = "tesvarov-e2e"
WINDOW = (388, 275, 388 + 248, 275 + 217)  # outer rectangle on 1024 x 768
CLIENT = (391, 297)  # fixed frame of 3 pixels, caption of 19 below it
BUTTON = (CLIENT[0] + 56 + 60, CLIENT[1] + 117 + 24)


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def screenshot(path):
    subprocess.run(["import", "-window", "root", str(path)], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return Image.open(path).convert("RGB")


def wait_for(what, condition, timeout=60):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.3)
    raise SystemExit(f"end_to_end: timed out waiting for {what}")


def changed_box(before, after):
    """The bounding box of what differs, or None."""
    return ImageChops.difference(before, after).convert("L").point(
        lambda v: 255 if v > 24 else 0).getbbox()


def text_glyphs(image, box):
    """Distinct shapes of the dark glyphs in a region: text that renders as
    boxes for missing glyphs has only one or two."""
    region = image.crop(box).convert("L")
    width, height = region.size
    glyphs, current = set(), []
    for x in range(width + 1):
        column = tuple(x < width and region.getpixel((x, y)) < 100 for y in range(height))
        if any(column):
            current.append(column)
        elif current:
            glyphs.add(tuple(current))
            current = []
    return glyphs


OLIVE_OUTLINE = (55, 98, 6)
OLIVE_FRAME = (164, 185, 127)
GROUP_FRAME = (191, 184, 191)


def colour_count(image, box, colour):
    region = image.crop(box)
    return sum(count for count, seen in region.getcolors(1 << 20) or [] if seen == colour)


def check_olive(image, box, what, outlines, frames=0):
    """The skin's look in a window: at least `outlines` pixels of the push
    buttons' olive outline and `frames` of the edit and combo frames."""
    seen_outlines = colour_count(image, box, OLIVE_OUTLINE)
    seen_frames = colour_count(image, box, OLIVE_FRAME)
    if seen_outlines < outlines or seen_frames < frames:
        raise SystemExit(f"end_to_end: {what} shows {seen_outlines} pixels of the olive outline "
                         f"and {seen_frames} of the olive frame")


def check_written_icon(written, images):
    """The .ico holds the group's images as the module stores them (the size
    field of each header aside), and ImageMagick and Pillow read them all."""
    data = written.read_bytes()
    count = int.from_bytes(data[4:6], "little")
    held = []
    for entry in range(count):
        base = 6 + 16 * entry
        size = int.from_bytes(data[base + 8:base + 12], "little")
        offset = int.from_bytes(data[base + 12:base + 16], "little")
        held.append(data[offset:offset + size])

    def without_size_field(image):
        return image[:20] + image[24:]

    if [without_size_field(i) for i in held] != [without_size_field(i) for i in images]:
        raise SystemExit(f"end_to_end: {written} does not hold the group's {len(images)} images")
    identified = subprocess.run(["/usr/bin/identify", str(written)], capture_output=True,
                                text=True, check=True).stdout
    sizes = [line.split()[2] for line in identified.splitlines()]
    if sizes != ["32x32", "16x16", "48x48"]:
        raise SystemExit(f"end_to_end: ImageMagick reads {identified}")
    with Image.open(written) as icon:
        if icon.info.get("sizes") != {(32, 32), (16, 16), (48, 48)}:
            raise SystemExit(f"end_to_end: Pillow reads the sizes {icon.info.get('sizes')}")


def box_gone(shown, box, out):
    """True when the screen inside `box` no longer shows what it showed."""
    now = screenshot(out / "poll.png").crop(box)
    changed = changed_box(shown.crop(box), now)
    if changed is None:
        return False
    return (changed[2] - changed[0]) * (changed[3] - changed[1]) > now.width * now.height // 2


class Program:
    def __init__(self, exe, out):
        self.out = out
        self.shots = 0
        self.prefix = os.environ["TESVAROV_WINE_PREFIX"]
        wine_run = os.environ["TESVAROV_WINE_RUN"]
        self.process = subprocess.Popen(
            [wine_run, self.prefix, "explorer", f"/desktop={DESKTOP},1024x768", windows_path(exe)],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.desktop = wait_for("the Wine desktop", self.find_desktop)

    def find_desktop(self):
        found = subprocess.run(["xdotool", "search", "--name", DESKTOP],
                               capture_output=True, text=True)
        return found.stdout.split()[0] if found.returncode == 0 and found.stdout.split() else None

    def shot(self, name):
        self.shots += 1
        return screenshot(self.out / f"{self.shots:02d}-{name}.png")

    def keys(self, *keys):
        subprocess.run(["xdotool", "windowfocus", "--sync", self.desktop], check=False)
        subprocess.run(["xdotool", "key", "--delay", "60", *keys], check=True)

    def type(self, text):
        subprocess.run(["xdotool", "windowfocus", "--sync", self.desktop], check=False)
        subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)

    def click(self, x, y):
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"], check=True)

    def stable_change(self, baseline, what, minimum_area=2000):
        """Waits until the screen differs from `baseline` in a box of some
        size and holds still; answers the screenshot and the box."""
        previous = [None]

        def settled():
            now = screenshot(self.out / "poll.png")
            box = changed_box(baseline, now)
            area = (box[2] - box[0]) * (box[3] - box[1]) if box else 0
            if area >= minimum_area and previous[0] is not None and \
                    changed_box(previous[0], now) is None:
                return now, box
            previous[0] = now
            return None

        return wait_for(what, settled)

    def stop(self):
        subprocess.run(["/usr/lib/wine/wineserver", "-k"], env=dict(os.environ, WINEPREFIX=self.prefix),
                       check=False)


def main():
    exe, fixtures, out = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    shutil.rmtree(out, ignore_errors=True)
    program_dir = out / "program"
    program_dir.mkdir(parents=True)
    shutil.copy(exe, program_dir / "tesvarov.exe")
    # A 32-bit module whose one icon group names the icons 1, 2 and 3, made
    # from the image files a, b and c.
    source = fixtures / "module" / "one-group-x86.exe"
    written = program_dir / "one-group-x86.ico"
    images = [(fixtures / "module" / "images" / f"{name}.bin").read_bytes() for name in "abc"]

    program = Program(program_dir / "tesvarov.exe", out)
    try:
        face = (245, 245, 245)

        def window_shown():
            image = screenshot(out / "poll.png")
            inside = image.crop((CLIENT[0], CLIENT[1], WINDOW[2] - 3, WINDOW[3] - 3))
            colours = inside.getcolors(1 << 16) or []
            share = max((count for count, colour in colours if colour == face), default=0)
            return image if share > inside.width * inside.height // 2 else None

        wait_for("the main window", window_shown)
        time.sleep(0.5)  # the skin paints after the first frame
        main_window = program.shot("main-window")
        assert text_glyphs(main_window, (CLIENT[0] + 8, CLIENT[1] + 117, CLIENT[0] + 232,
                                         CLIENT[1] + 165)), "the button shows no text"
        # The skin is there as the window is first shown: the button's
        # outline and the group box's frame.
        for point, colour in (((BUTTON[0], CLIENT[1] + 117 + 1), OLIVE_OUTLINE),
                              ((CLIENT[0] + 56 + 1, BUTTON[1]), OLIVE_OUTLINE),
                              ((CLIENT[0] + 8 + 112, CLIENT[1] + 48 + 55), GROUP_FRAME),
                              ((CLIENT[0] + 8, CLIENT[1] + 48 + 30), GROUP_FRAME)):
            if main_window.getpixel(point) != colour:
                raise SystemExit(f"end_to_end: {main_window.getpixel(point)} at {point}, "
                                 f"not the skin's {colour}")

        program.click(*BUTTON)
        dialog, box = program.stable_change(main_window, "the open-file dialog", 40000)
        program.shot("open-dialog")
        # Open and Cancel in olive green, the folder, file-type and name fields framed.
        check_olive(dialog, box, "the open-file dialog", outlines=300, frames=300)
        program.type(windows_path(source))
        program.keys("Return")
        wait_for("the written icon", lambda: written.exists() and written.stat().st_size > 0)
        message, box = program.stable_change(main_window, "the message box")
        program.shot("message-box")
        check_olive(message, box, "the message box", outlines=150)
        # The report's text: many different glyphs (Chinese and the path).
        glyphs = text_glyphs(message, box)
        if len(glyphs) < 15:
            raise SystemExit(f"end_to_end: the message box shows {len(glyphs)} glyph shapes")
        program.keys("Return")
        wait_for("the message box to close", lambda: box_gone(message, box, out))

        check_written_icon(written, images)

        # The box has no owner, yet as it closes the window has the keyboard
        # again: Esc, with no click, asks the close confirmation.
        after_report = program.shot("after-report")
        program.keys("Escape")
        confirm, box = program.stable_change(after_report, "the close confirmation")
        program.shot("close-confirmation")
        if len(text_glyphs(confirm, box)) < 6:
            raise SystemExit("end_to_end: the confirmation shows no readable text")
        # Cancelled, it leaves the keyboard with the window too.
        program.keys("Escape")
        wait_for("the confirmation to close", lambda: box_gone(confirm, box, out))
        after_cancel = program.shot("after-cancel")
        program.keys("Escape")
        confirm, box = program.stable_change(after_cancel, "the close confirmation again")
        program.shot("close-confirmation-again")
        program.keys("Return")
        wait_for("the window to close",
                 lambda: screenshot(out / "poll.png").getpixel((WINDOW[0] + 120, WINDOW[1] + 100))
                 != face)
        program.shot("closed")
        try:
            program.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            pass
        print(f"end_to_end: screenshots in {out}")
    finally:
        program.stop()


if __name__ == "__main__":
    main()
