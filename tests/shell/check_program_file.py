#!/usr/bin/python3
"""Checks tesvarov.exe as a file: a GUI program that needs no DLL beyond
those of Windows itself, carries no manifest, and holds its resources: the
icon DEFAULT_ICON, the window's icon 101 of ten images in the order and
depths it needs, and the hand cursor 1032 (32 x 32, monochrome, hot spot
6, 1). Usage: check_program_file.py EXE OBJDUMP"""

import struct
import subprocess
import sys
import tempfile
from pathlib import Path

WINDOWS_DLLS = {"advapi32.dll", "comctl32.dll", "comdlg32.dll", "gdi32.dll", "kernel32.dll",
                "msvcrt.dll", "shell32.dll", "user32.dll"}
WINDOW_ICON = [(48, 4), (32, 4), (16, 4), (48, 8), (32, 8), (16, 8),
               (128, 32), (48, 32), (32, 32), (16, 32)]


def fail(message):
    raise SystemExit(f"check_program_file: {message}")


def extract(exe, type_, name, folder, raw=False):
    out = Path(folder) / f"{type_}-{name}"
    args = ["wrestool", "-x", f"--type={type_}", f"--name={name}", "-o", str(out), str(exe)]
    if raw:
        args.insert(2, "--raw")
    subprocess.run(args, check=True)
    if not out.exists():
        fail(f"no resource {type_}/{name}")
    return out.read_bytes()


def main():
    exe, objdump = sys.argv[1], sys.argv[2]
    headers = subprocess.run([objdump, "-p", exe], capture_output=True, text=True,
                             check=True).stdout
    dlls = {line.split(":", 1)[1].strip().lower() for line in headers.splitlines()
            if "DLL Name:" in line}
    if not dlls or not dlls <= WINDOWS_DLLS:
        fail(f"imports DLLs beyond Windows' own: {sorted(dlls - WINDOWS_DLLS)}")
    if "(Windows GUI)" not in headers:
        fail("not a GUI subsystem program")

    listing = subprocess.run(["wrestool", "-l", exe], capture_output=True, text=True,
                             check=True).stdout
    if "--type=24" in listing or "manifest" in listing:
        fail("carries a manifest")
    with tempfile.TemporaryDirectory() as folder:
        extract(exe, 14, "DEFAULT_ICON", folder, raw=True)
        group = extract(exe, 14, 101, folder, raw=True)
        count = struct.unpack_from("<H", group, 4)[0]
        entries = [struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i) for i in range(count)]
        shapes = [((width or 256), bits) for width, _, _, _, _, bits, _, _ in entries]
        if shapes != WINDOW_ICON:
            fail(f"window icon images are {shapes}")
        cursor = extract(exe, 1, 1, folder, raw=True)
        hot_x, hot_y = struct.unpack_from("<HH", cursor, 0)
        size, width, height, planes, bits = struct.unpack_from("<IiiHH", cursor, 4)
        if (hot_x, hot_y, width, height, bits) != (6, 1, 32, 64, 1):
            fail(f"hand cursor is hot spot {hot_x},{hot_y}, {width}x{height // 2}, {bits} bpp")
        if "--type=12 --name=1032" not in listing:
            fail("no cursor group 1032")
    print(f"check_program_file: {exe} imports {sorted(dlls)}")


if __name__ == "__main__":
    main()
