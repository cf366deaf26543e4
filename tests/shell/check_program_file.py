#!/usr/bin/python3
"""Checks tesvarov.exe as a file: a GUI program that needs no DLL beyond
those of Windows itself, carries no manifest, and holds its resources: the
icon DEFAULT_ICON, the window's icon 101 of ten images in the order and
depths it needs, the hand cursor 1032 (32 x 32, monochrome, hot spot 6, 1)
and a version resource (version 1.1, a file description, the product name).
With --release the files users download are checked too: both programs
stripped of symbols and debug information, tesvarov-extract.exe a console
program needing only Windows' DLLs, and tesvarov.exe no larger than
MAX_KIB KiB.
Usage: check_program_file.py EXE OBJDUMP [--release MAX_KIB EXTRACT_EXE]"""

import os
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

# ole32: COM, through which the command reaches Windows' PNG codec (WIC);
# bcrypt: its SHA-256 for icon hashes; msi: the Windows Installer's own
# reader of installer databases.
WINDOWS_DLLS = {"advapi32.dll", "bcrypt.dll", "comctl32.dll", "comdlg32.dll", "gdi32.dll",
                "kernel32.dll", "msi.dll", "msvcrt.dll", "ole32.dll", "shell32.dll",
                "user32.dll"}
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


def version_block(data, offset):
    """One node of a VS_VERSIONINFO tree: (key, value bytes, children, end)."""
    length, value_length, value_type = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    key_end = offset + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[offset + 6:key_end].decode("utf-16-le")
    value_start = (key_end + 2 + 3) & ~3
    value_size = value_length * 2 if value_type == 1 else value_length
    value = data[value_start:value_start + value_size]
    children, child = [], (value_start + value_size + 3) & ~3
    while child < end:
        node = version_block(data, child)
        children.append(node)
        child = (node[3] + 3) & ~3
    return key, value, children, end


def check_version(exe, folder):
    data = extract(exe, 16, 1, folder, raw=True)
    key, fixed, children, _ = version_block(data, 0)
    if key != "VS_VERSION_INFO" or len(fixed) != 52:
        fail(f"version resource has the key {key!r} and {len(fixed)} bytes of fixed info")
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
    if signature != 0xFEEF04BD or (file_ms, file_ls, product_ms, product_ls) != (0x10001, 0,
                                                                              0x10001, 0):
        fail(f"fixed version info {signature:#x} {file_ms:#x}.{file_ls:#x}")
    strings = {}
    translations = []
    for name, _, tables, _ in children:
        if name == "StringFileInfo":
            for table, _, entries, _ in tables:
                strings[table.lower()] = {k: v.decode("utf-16-le").rstrip("\0")
                                          for k, v, _, _ in entries}
        elif name == "VarFileInfo":
            for _, value, _, _ in tables:
                translations += [struct.unpack_from("<HH", value, i)
                                 for i in range(0, len(value), 4)]
    table = next((f"{language:04x}{codepage:04x}" for language, codepage in translations
                  if f"{language:04x}{codepage:04x}" in strings), None)
    if table is None:
        fail(f"no string table for the translations {translations}: {sorted(strings)}")
    texts = strings[table]
    expected = {"FileVersion": "1.1", "ProductVersion": "1.1", "ProductName": "Tesvarov"}
    for name, text in expected.items():
        if texts.get(name) != text:
            fail(f"version {name} is {texts.get(name)!r}, not {text!r}")
    if not texts.get("FileDescription", "").strip():
        fail("version resource has no file description")
    return texts


def headers_and_dlls(exe, objdump):
    headers = subprocess.run([objdump, "-p", exe], capture_output=True, text=True,
                             check=True).stdout
    dlls = {line.split(":", 1)[1].strip().lower() for line in headers.splitlines()
            if "DLL Name:" in line}
    if not dlls or not dlls <= WINDOWS_DLLS:
        fail(f"{exe} imports DLLs beyond Windows' own: {sorted(dlls - WINDOWS_DLLS)}")
    return headers, dlls


def check_stripped(exe, objdump, headers):
    sections = subprocess.run([objdump, "-h", exe], capture_output=True, text=True,
                              check=True).stdout
    debug = [line.split()[1] for line in sections.splitlines()
             if len(line.split()) > 1 and line.split()[1].startswith(".debug")]
    if debug or "symbols stripped" not in headers:
        fail(f"{exe} is not stripped: symbols stripped "
             f"{'symbols stripped' in headers}, debug sections {debug}")


def main():
    exe, objdump = sys.argv[1], sys.argv[2]
    release = sys.argv[4:6] if len(sys.argv) == 6 and sys.argv[3] == "--release" else None
    if len(sys.argv) not in (3, 6) or (len(sys.argv) == 6 and not release):
        fail("usage: check_program_file.py EXE OBJDUMP [--release MAX_KIB EXTRACT_EXE]")
    headers, dlls = headers_and_dlls(exe, objdump)
    if "(Windows GUI)" not in headers:
        fail("not a GUI subsystem program")
    file_size = os.path.getsize(exe)
    if release:
        max_kib, extract_exe = int(release[0]), release[1]
        check_stripped(exe, objdump, headers)
        if file_size > max_kib * 1024:
            fail(f"{exe} is {file_size / 1024:.1f} KiB, more than {max_kib} KiB")
        tool_headers, _ = headers_and_dlls(extract_exe, objdump)
        check_stripped(extract_exe, objdump, tool_headers)
        if "(Windows CUI)" not in tool_headers:
            fail(f"{extract_exe} is not a console program")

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
        version = check_version(exe, folder)
    print(f"check_program_file: {exe}, {file_size / 1024:.1f} KiB, imports {sorted(dlls)}, "
          f"version {version['FileVersion']}, {version['ProductName']}: "
          f"{version['FileDescription']}" + (", stripped" if release else ""))


if __name__ == "__main__":
    main()
