#!/usr/bin/python3
"""The Windows release zip as a C programmer gets it: the zip that
tools/pack-windows-zip makes of a Windows build tree is unpacked into a
scratch folder, a C program is compiled and linked by mingw-w64 against
that copy alone (pkg-config's flags from the unpacked .pc, found through
${pcfiledir}), and run under Wine in the ANSI code page 1252. It opens
图标.dll, a copy of a module fixture, by its UTF-8 name and writes the best
image of its first group as a PNG file, whose pixels (decoded by Pillow,
and opened by ImageMagick too) must equal those that the same program
writes on Linux against the native build's library.

Usage: check_release_zip.py SOURCE_DIR BUILD_DIR NATIVE_BUILD_DIR SCRATCH_DIR WINE_RUN FIXTURE
                            [--programs]
  --programs  the zip holds the programs too, as the 32-bit release's does"""
import os
import re
import shutil
import subprocess
import sys
import zipfile
from pathlib import Path

from PIL import Image

SIZE = "48"
NAME = "图标.dll"
EXPECTED_FILES = {"bin/tesvarov.dll", "lib/libtesvarov.dll.a", "lib/pkgconfig/tesvarov.pc",
                  "include/tesvarov/tesvarov.h"}


def run(command, env=None, cwd=None):
    result = subprocess.run([str(part) for part in command], capture_output=True, text=True,
                            env=None if env is None else {**os.environ, **env}, cwd=cwd)
    if result.returncode != 0:
        sys.exit(f"{' '.join(map(str, command))} failed ({result.returncode}):\n"
                 f"{result.stdout}{result.stderr}")
    return result.stdout


def triplet_of(build):
    cache = (build / "CMakeCache.txt").read_text()
    for triplet in ("i686-w64-mingw32", "x86_64-w64-mingw32"):
        if f"/{triplet}-" in cache:
            return triplet
    sys.exit(f"{build} is not a mingw-w64 build tree")


def exported_functions(objdump, dll):
    """The names in the DLL's export table."""
    table = run([objdump, "-p", dll]).split("[Ordinal/Name Pointer] Table", 1)[-1]
    return set(re.findall(r"^\s*\[\s*\d+\]\s+(\w+)$", table, re.MULTILINE))


def declared_functions(header):
    return set(re.findall(r"^TESVAROV_API\b[^(;]*?\b(tesvarov_\w+)\s*\(", header.read_text(),
                          re.MULTILINE))


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def pixels(png):
    with Image.open(png) as image:
        return image.size, image.convert("RGBA").tobytes()


def main():
    source, build, native, scratch, wine_run, fixture = map(Path, sys.argv[1:7])
    programs = sys.argv[7:] == ["--programs"]
    expected = EXPECTED_FILES | ({"tesvarov.exe", "tesvarov-extract.exe"} if programs else set())
    triplet = triplet_of(build)
    if not (native / "capi" / "libtesvarov.so.1").exists():
        sys.exit(f"no native library in {native}: build the native preset first")
    shutil.rmtree(scratch, ignore_errors=True)
    scratch.mkdir(parents=True)

    # The zip, unpacked; what the C programmer needs and nothing of the tree.
    archive = scratch / "tesvarov.zip"
    run([source / "tools" / "pack-windows-zip", build, archive, *(["--programs"] if programs else [])])
    unpacked = scratch / "unpacked"
    with zipfile.ZipFile(archive) as opened:
        names = set(opened.namelist())
        opened.extractall(unpacked)
    if names != expected:
        sys.exit(f"the zip holds {sorted(names)}, expected {sorted(expected)}")

    # The DLL exports the header's functions and nothing else.
    exported = exported_functions(f"{triplet}-objdump", unpacked / "bin" / "tesvarov.dll")
    declared = declared_functions(unpacked / "include" / "tesvarov" / "tesvarov.h")
    if not declared or exported != declared:
        sys.exit(f"tesvarov.dll exports {sorted(exported - declared)} beyond the header, "
                 f"lacks {sorted(declared - exported)}")

    # Built by mingw-w64 with the unpacked .pc's flags alone.
    pkgconfig = {"PKG_CONFIG_LIBDIR": str(unpacked / "lib" / "pkgconfig"), "PKG_CONFIG_PATH": ""}
    flags = run(["pkg-config", "--cflags", "--libs", "tesvarov"], env=pkgconfig).split()
    if f"-I{unpacked}/include" not in [os.path.normpath(f) if f.startswith("-I") else f
                                        for f in flags]:
        sys.exit(f"pkg-config gives {flags}, not the unpacked folders")
    client_source = source / "tests" / "capi" / "utf8_name_client.c"
    client = unpacked / "bin" / "utf8_name_client.exe"
    run([f"{triplet}-gcc", "-std=c99", "-pedantic-errors", "-Wall", "-Wextra", "-Werror",
         client_source, "-o", client, *flags])

    names_folder = scratch / "names"
    names_folder.mkdir()
    shutil.copy(fixture, names_folder / NAME)

    # Code page 1252 (a Latin locale, or none, gives Wine 1252), in which
    # no Chinese character has a byte.
    windows_png = scratch / "windows.png"
    output = run([wine_run, build / "wineprefix", client, windows_path(names_folder), SIZE,
                  windows_path(windows_png)], env={"LC_ALL": "C.UTF-8", "LANG": "C.UTF-8"})
    output = output.replace("\r\n", "\n")

    # The same program on Linux, against the native build's library.
    native_client = scratch / "utf8_name_client"
    run(["cc", "-std=c99", "-pedantic-errors", "-Wall", "-Wextra", "-Werror", client_source,
         "-o", native_client, f"-I{source / 'include'}", f"-L{native / 'capi'}", "-ltesvarov"])
    linux_png = scratch / "linux.png"
    linux_output = run([native_client, names_folder, SIZE, linux_png],
                       env={"LD_LIBRARY_PATH": str(native / "capi")})

    if not output.startswith("code page 1252\n"):
        sys.exit(f"the program did not run in code page 1252:\n{output}")
    listing = output.split("\n", 1)[1]
    if listing.split("wrote")[0] != linux_output.split("wrote")[0]:
        sys.exit(f"Windows lists\n{listing}\nLinux lists\n{linux_output}")
    windows_pixels, linux_pixels = pixels(windows_png), pixels(linux_png)
    if windows_pixels != linux_pixels:
        sys.exit(f"{windows_png} ({windows_pixels[0]}) and {linux_png} ({linux_pixels[0]}) "
                 "differ in their pixels")
    identified = run(["identify", "-format", "%wx%h %m", windows_png])
    size = windows_pixels[0]
    if identified != f"{size[0]}x{size[1]} PNG":
        sys.exit(f"ImageMagick reads {windows_png} as {identified}")
    entries = ", ".join(f"{info.filename} {info.file_size}"
                        for info in zipfile.ZipFile(archive).infolist())
    print(f"{triplet}: zip of {entries}; {len(exported)} functions exported, as declared; "
          f"built with {' '.join(flags)}; under Wine:\n{output}"
          f"its PNG's {size[0]}x{size[1]} pixels equal Linux's")


main()
