#!/usr/bin/python3
"""The Windows build's PNG output (WIC) against the Linux build's (libspng),
pixel for pixel: the same commands over the fixtures, the same files, the
same exit statuses, and every PNG decoding by Pillow to the same RGBA pixels
at the same size. The Windows files are also checked to be 8-bit RGBA and
non-interlaced.

Usage: compare_png_with_native.py WINDOWS_EXTRACT NATIVE_EXTRACT FIXTURES SCRATCH WINEPREFIX

NATIVE_EXTRACT is the native preset's tesvarov-extract, which tools/test
builds first; when it is missing the check fails and says so."""
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from PIL import Image

# PNG images stored in icons and modules (RGBA, RGB with gAMA, a palette),
# DIBs of every depth, a 16-bit NE library, and images that are scaled.
SINGLE = ["ico/modern-im.ico", "ico/modern-icotool.ico", "imaging/png-palette.ico",
          "imaging/png-rgba.ico", "imaging/several.ico", "imaging/depth1.ico",
          "imaging/depth16.ico", "imaging/depth4-few.ico", "imaging/zero-alpha.ico",
          "module/png-group-x64.dll", "module/library.icl",
          "imaging/refused/broken-png.ico"]
SIZED = [("ico/modern-im.ico", 16), ("ico/modern-im.ico", 100), ("ico/modern-icotool.ico", 48),
         ("imaging/png-palette.ico", 24), ("imaging/several.ico", 256),
         ("module/png-group-x64.dll", 64), ("imaging/depth8.ico", 20)]
BATCHES = [("module/png-group-x64.dll", 32), ("module/three-groups-x86.dll", 40),
           ("imaging", 48)]


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def run(command):
    """The exit status. Output goes to files: processes Wine starts beside
    the program would hold a pipe open."""
    with tempfile.TemporaryFile() as out:
        return subprocess.run(command, stdout=out, stderr=out, timeout=120).returncode


def keep_wineserver(prefix):
    """One wineserver for all the runs instead of one per run; it ends by
    itself a few seconds after the last."""
    for server in ("/usr/lib/wine/wineserver64", "/usr/lib/wine/wineserver",
                   shutil.which("wineserver")):
        if server and Path(server).exists():
            subprocess.run([server, "-p5"], env=dict(os.environ, WINEPREFIX=prefix),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
            return


def png_form(path):
    """(bit depth, colour type, interlace) from the IHDR, or None."""
    data = path.read_bytes()[:29]
    if len(data) < 29 or data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    return data[24], data[25], data[28]


def rgba(path):
    with Image.open(path) as image:
        image.load()
        return image.size, image.convert("RGBA").tobytes()


def compare_folders(label, native, windows):
    problems = []
    native_files = sorted(p.relative_to(native) for p in native.rglob("*") if p.is_file())
    windows_files = sorted(p.relative_to(windows) for p in windows.rglob("*") if p.is_file())
    if native_files != windows_files:
        problems.append(f"{label}: files {windows_files}, Linux wrote {native_files}")
    for name in set(native_files) & set(windows_files):
        if png_form(windows / name) != (8, 6, 0):
            problems.append(f"{label}: {name} is {png_form(windows / name)}, "
                            "not 8-bit RGBA non-interlaced")
        (native_size, native_pixels), (size, pixels) = rgba(native / name), rgba(windows / name)
        if size != native_size:
            problems.append(f"{label}: {name} is {size}, Linux's {native_size}")
        elif pixels != native_pixels:
            differing = sum(pixels[i:i + 4] != native_pixels[i:i + 4]
                            for i in range(0, len(pixels), 4))
            problems.append(f"{label}: {name}: {differing} of {size[0] * size[1]} pixels differ")
    return problems, len(native_files)


def main():
    windows_extract, native_extract, fixtures, scratch, prefix = sys.argv[1:6]
    fixtures, scratch = Path(fixtures), Path(scratch)
    if not Path(windows_extract).is_file():
        print(f"the Windows build's command {windows_extract} is missing")
        return 1
    if not Path(native_extract).is_file():
        print(f"the Linux build's command {native_extract} is missing: build the native preset "
              "first (tools/test does), or set TESVAROV_NATIVE_EXTRACT")
        return 1
    runner = [str(Path(__file__).resolve().parents[2] / "tools/wine-run"), prefix,
              windows_extract]
    shutil.rmtree(scratch, ignore_errors=True)
    keep_wineserver(prefix)

    cases = [(f"{source}", [source, "OUT/out.png"]) for source in SINGLE]
    cases += [(f"{source} --size {size}", [source, "OUT/out.png", "--size", str(size)])
              for source, size in SIZED]
    cases += [(f"--all --png {size} {source}", ["--all", "--png", str(size), source, "OUT"])
              for source, size in BATCHES]
    # A name beyond the ANSI code page goes where it says on Windows too.
    cases.append(("a PNG named in Chinese and Polish",
                  ["module/png-group-x64.dll", "OUT/图标 Łódź.png", "--size", "48"]))
    problems = []
    compared = 0
    for number, (label, arguments) in enumerate(cases):
        native, windows = scratch / f"{number}-linux", scratch / f"{number}-windows"
        native.mkdir(parents=True)
        windows.mkdir()

        def spelled(argument, out, spell):
            if argument == "OUT":
                return spell(out)
            if argument.startswith("OUT/"):
                return spell(out / argument[4:])
            if argument.startswith("-") or argument.isdigit():
                return argument
            return spell(fixtures / argument)

        native_status = run([native_extract] + [spelled(a, native, str) for a in arguments])
        status = run(runner + [spelled(a, windows, windows_path) for a in arguments])
        if status != native_status:
            problems.append(f"{label}: exit {status}, Linux's {native_status}")
        found, count = compare_folders(label, native, windows)
        problems += found
        compared += count
    for problem in problems:
        print(problem)
    print(f"{len(cases)} commands, {compared} PNG files compared, {len(problems)} problems")
    return 1 if problems or compared == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
