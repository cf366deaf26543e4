#!/usr/bin/python3
"""tesvarov-extract.exe started with no arguments, under Wine on a display.

In a console of its own, as when opened from Explorer, it shows its usage
and waits for a key; in a console it shares with cmd it says "too few
arguments", shows the usage and exits 2 without waiting. The console's
screen is read from screenshots: every character cell must look like the
other cells that should hold the same character, and unlike the rest.

Usage: check_explorer_start.py TESVAROV_EXTRACT_EXE OUTPUT_DIR
(run by tests/shell/run-in-wine-display, which sets DISPLAY, the locale and
the prefix). Screenshots are left in OUTPUT_DIR.
"""
import os
import shutil
import subprocess
import sys
import time
from collections import Counter
from pathlib import Path

from PIL import Image

DESKTOP = "tesvarov-console"
COLUMNS, ROWS = 80, 25
# Every Wine program of the prefix runs in one virtual desktop, so that
# wineconsole, started directly, answers its program's exit status; its
# consoles are 80 x 25 cells, with no more lines to scroll to.
SETTINGS = f"""REGEDIT4

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]
"Desktop"="{DESKTOP}"

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]
"{DESKTOP}"="1024x768"

[HKEY_CURRENT_USER\\Console]
"WindowSize"=dword:{ROWS << 16 | COLUMNS:08x}
"ScreenBufferSize"=dword:{ROWS << 16 | COLUMNS:08x}
"""
# Pixels that antialiasing changes in a cell at most, by its neighbours.
LOOKS_ALIKE = 2
SHOWN_WITHIN, STILL_WAITING_AFTER, CLOSED_WITHIN = 30, 3, 15  # seconds
PRESS_ANY_KEY = "Press any key to close this window."


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def fail(message):
    raise SystemExit(f"check_explorer_start: {message}")


def screen_lines(text):
    """The rows a console of COLUMNS columns shows for `text`, from its top."""
    rows = []
    for line in text.split("\n")[:-1]:
        while len(line) > COLUMNS:
            rows.append(line[:COLUMNS])
            line = line[COLUMNS:]
        rows.append(line)
    if len(rows) > ROWS:
        fail(f"{len(rows)} rows do not fit on one screen")
    return [row.ljust(COLUMNS) for row in rows] + [" " * COLUMNS] * (ROWS - len(rows))


def longest_run(flags):
    best, start = (0, 0), None
    for index, flag in enumerate(flags + [False]):
        if flag and start is None:
            start = index
        elif not flag and start is not None:
            if index - start > best[1] - best[0]:
                best = (start, index)
            start = None
    return best


def console_cells(image):
    """The console's character cells as bitmaps of lit pixels, row by row,
    and the left, right and top edges of its text area; None when no console
    of ROWS x COLUMNS cells is on the screen. The text area is the one large
    black rectangle on the desktop."""
    grey = image.convert("L")
    width, height = grey.size
    black = grey.point(lambda value: 255 if value == 0 else 0)
    # Shrunk to one row (one column), each pixel is the share of black in
    # its column (row).
    columns = black.resize((width, 1), Image.BOX).tobytes()
    x0, x1 = longest_run([share >= 64 for share in columns])
    rows = black.crop((x0, 0, max(x1, x0 + 1), height)).resize((1, height), Image.BOX).tobytes()
    y0, y1 = longest_run([share >= 128 for share in rows])
    if x1 - x0 < COLUMNS or y1 - y0 < ROWS or (x1 - x0) % COLUMNS or (y1 - y0) % ROWS:
        return None
    cell_width, cell_height = (x1 - x0) // COLUMNS, (y1 - y0) // ROWS
    if not 1.2 < cell_height / cell_width < 3:
        return None
    lit = grey.crop((x0, y0, x1, y1)).point(lambda value: 1 if value > 96 else 0).tobytes()
    line = x1 - x0

    def cell(row, column):
        left, top = column * cell_width, row * cell_height
        # One byte of 0 or 1 a pixel, as a number: its bit count after
        # an exclusive or counts the pixels that differ.
        return int.from_bytes(b"".join(lit[y * line + left:y * line + left + cell_width]
                                       for y in range(top, top + cell_height)), "big")

    return [[cell(r, c) for c in range(COLUMNS)] for r in range(ROWS)], (x0, x1, y0)


def misread_rows(cells, expected):
    """The rows whose cells do not show `expected`. A cell shows a character
    when it is nearer to that character's usual look (that of most of its
    cells) than to any other character's, and no two characters look alike:
    antialiasing lets a neighbour light a pixel or two of a cell, even of a
    space."""
    looks = {}
    for row, line in zip(cells, expected):
        for bitmap, char in zip(row, line):
            looks.setdefault(char, Counter())[bitmap] += 1
    usual = {char: seen.most_common(1)[0][0] for char, seen in looks.items()}

    def shows(bitmap, char):
        own = (bitmap ^ usual[char]).bit_count()
        return all((bitmap ^ look).bit_count() > own
                   for other, look in usual.items() if other != char)

    # A character seen once is its own usual look; it must still look unlike
    # every other.
    alike = [f"{a!r} looks like {b!r}" for a in usual for b in usual
             if a < b and (usual[a] ^ usual[b]).bit_count() <= LOOKS_ALIKE]
    return alike + [f"row {number + 1}: {line.rstrip()!r}"
                    for number, (row, line) in enumerate(zip(cells, expected))
                    if not all(shows(bitmap, char) for bitmap, char in zip(row, line))]


class Session:
    def __init__(self, exe, out):
        self.exe, self.out = exe, out
        self.prefix = os.environ["TESVAROV_WINE_PREFIX"]
        self.wine_run = os.environ["TESVAROV_WINE_RUN"]

    def wine(self, *arguments, **options):
        return subprocess.Popen([self.wine_run, self.prefix, *arguments],
                                stdin=subprocess.DEVNULL, **options)

    def screenshot(self, name):
        path = self.out / f"{name}.png"
        subprocess.run(["import", "-window", "root", str(path)], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return Image.open(path).convert("RGB")

    def wait_until_shown(self, program, expected, name):
        """Waits until the console shows `expected` while `program` runs, and
        answers its text area; the last screenshot is left as NAME.png."""
        deadline = time.monotonic() + SHOWN_WITHIN
        problem = f"no console of {COLUMNS} x {ROWS} cells"
        while time.monotonic() < deadline:
            found = console_cells(self.screenshot(name))
            if program.poll() is not None:
                fail(f"{name}: the console closed, status {program.returncode}, before it showed "
                     f"{expected[0].rstrip()!r}... ({self.out / name}.png)")
            if found:
                wrong = misread_rows(found[0], expected)
                if not wrong:
                    return found[1]
                problem = "the console does not show " + "; ".join(wrong[:3])
            time.sleep(0.3)
        fail(f"{name}: after {SHOWN_WITHIN} s, {problem} ({self.out / name}.png)")

    def press_key(self, area):
        """Activates the console by a click on its caption, then presses a key."""
        x0, x1, top = area
        desktop = subprocess.run(["xdotool", "search", "--name", DESKTOP], capture_output=True,
                                 text=True).stdout.split()
        if not desktop:
            fail(f"no X window named {DESKTOP}")
        subprocess.run(["xdotool", "windowfocus", "--sync", desktop[0]], check=False)
        subprocess.run(["xdotool", "mousemove", str((x0 + x1) // 2), str(top - 10),
                        "click", "1"], check=True)
        subprocess.run(["xdotool", "key", "space"], check=True)


def check_console_of_its_own(session, usage):
    expected = screen_lines(usage + "\n" + PRESS_ANY_KEY + "\n")
    program = session.wine("wineconsole", windows_path(session.exe))
    session.wait_until_shown(program, expected, "own-console")
    shown = time.monotonic()
    time.sleep(STILL_WAITING_AFTER)
    area = session.wait_until_shown(program, expected, "own-console-still-waiting")
    waited = time.monotonic() - shown
    session.press_key(area)
    try:
        status = program.wait(timeout=CLOSED_WITHIN)
    except subprocess.TimeoutExpired:
        fail("a key did not close the console of its own")
    if status != 2:
        fail(f"started alone it exited {status}, not 2")
    return waited


def check_console_shared_with_cmd(session, usage):
    # The batch file shows the program's status once it has exited, then
    # keeps the console open, silently, for the screenshot.
    batch = session.out / "shared.bat"
    batch.write_text(f'@echo off\r\n"{windows_path(session.exe)}"\r\n'
                     "echo exit status %errorlevel%\r\npause >nul\r\n")
    expected = screen_lines("tesvarov-extract: too few arguments\n" + usage + "exit status 2\n")
    program = session.wine("wineconsole", "cmd", "/c", windows_path(batch))
    area = session.wait_until_shown(program, expected, "shared-console")
    session.press_key(area)
    try:
        program.wait(timeout=CLOSED_WITHIN)
    except subprocess.TimeoutExpired:
        fail("cmd's console did not close")


def main():
    exe, out = Path(sys.argv[1]).resolve(), Path(sys.argv[2])
    shutil.rmtree(out, ignore_errors=True)
    out.mkdir(parents=True)
    session = Session(exe, out)
    settings = out / "console.reg"
    settings.write_text(SETTINGS.replace("\n", "\r\n"))
    if session.wine("regedit", "/S", windows_path(settings)).wait() != 0:
        fail("regedit did not take the desktop and console settings")
    usage = session.wine(windows_path(exe), "--help", stdout=subprocess.PIPE).communicate()[0]
    usage = usage.decode()
    if not usage.startswith("usage:"):
        fail(f"--help wrote {usage!r}")

    started = time.monotonic()
    waited = check_console_of_its_own(session, usage)
    check_console_shared_with_cmd(session, usage)
    print(f"check_explorer_start: alone, still waiting {waited:.1f} s after showing the usage "
          f"until a key; in cmd's console, exited 2 at once; both in "
          f"{time.monotonic() - started:.1f} s; screenshots in {out}")


if __name__ == "__main__":
    main()
