#!/usr/bin/python3
"""Compares the engine's icon groups of every PE file with icon groups in
the given folders with what icoutils' wrestool extracts: group count, group
order, and every image's bytes (the BITMAPINFOHEADER's biSizeImage aside).
Files are known by their full paths: Wine's folders for each machine hold
modules of the same names. Prints the counts of each folder.
Usage: compare_with_wrestool.py DUMP_TOOL OUTDIR FOLDER...  (missing folders
are skipped; no module at all is a failure)."""
import os
import re
import shutil
import struct
import subprocess
import sys

dump_tool, out_dir, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
LISTED = re.compile(r"--type=14 --name=('(?P<text>[^']*)'|(?P<id>\d+))(?: --language=(?P<lang>\d+))?")
# The loader's choice among languages for a neutral lookup in the C locale
# (taken as US English), in which the dump runs: neutral, US English,
# English, else the first stored.
PREFERRED_LANGUAGES = [0, 0x409, 0x09]


def wrestool_groups(path):
    """[(name, [languages])] in the order wrestool lists them."""
    listing = subprocess.run(["wrestool", "-l", "-t", "14", path], capture_output=True,
                             text=True).stdout
    groups = []
    for line in listing.splitlines():
        match = LISTED.match(line)
        if not match:
            continue
        name = match["text"] if match["text"] is not None else int(match["id"])
        language = int(match["lang"]) if match["lang"] else None
        if groups and groups[-1][0] == name:
            groups[-1][1].append(language)
        else:
            groups.append((name, [language]))
    return groups


def wrestool_images(path, name, language):
    command = ["wrestool", "-x", "-t", "14", "-n", str(name)]
    if language is not None:
        command += ["-L", str(language)]
    ico = subprocess.run(command + [path], capture_output=True, check=True).stdout
    count = struct.unpack_from("<H", ico, 4)[0]
    images = []
    for i in range(count):
        size, offset = struct.unpack_from("<II", ico, 6 + 16 * i + 8)
        images.append(ico[offset:offset + size])
    return images


def without_size_image(image):
    if image[:8] == b"\x89PNG\r\n\x1a\n" or len(image) < 24:
        return image
    return image[:20] + b"\0\0\0\0" + image[24:]


def dumped(path):
    """The folder in which the dump tool leaves a module's images."""
    return os.path.join(out_dir, os.path.abspath(path).lstrip(os.sep))


def spelled(name):
    return f"'{name}'" if isinstance(name, str) else str(name)


modules = []  # files in which wrestool finds icon groups
others = []  # files in which it finds none: we must find none either
folder_of = {}
for folder in folders:
    if not os.path.isdir(folder):
        continue
    for entry in sorted(os.listdir(folder)):
        path = os.path.join(folder, entry)
        if os.path.isfile(path):
            (modules if wrestool_groups(path) else others).append(path)
            folder_of[path] = folder
if not modules:
    sys.exit("no module with icon groups found in " + ", ".join(folders))

shutil.rmtree(out_dir, ignore_errors=True)
os.makedirs(out_dir)
dump = subprocess.run([dump_tool, out_dir] + modules + others, capture_output=True, text=True,
                      env=dict(os.environ, LC_ALL="C"))
ours = {}  # path -> (group count, [group names as spelled])
current = None
for line in dump.stdout.splitlines():
    words = line.split(" ")
    if words[0] == "module":
        current = words[1]
        ours[current] = (int(words[3]) if words[2] == "groups" else -1, [])
    elif words[0] == "group":
        ours[current][1].append(words[2])

groups_compared = images_compared = 0
per_folder = {folder: [0, 0] for folder in folders}  # modules, groups
mismatches = []
for path in modules:
    expected = wrestool_groups(path)
    per_folder[folder_of[path]][0] += 1
    per_folder[folder_of[path]][1] += len(expected)
    count, names = ours.get(path, (-1, []))
    if count != len(expected):
        mismatches.append(f"{path}: {count} groups, wrestool {len(expected)}")
        continue
    if names != [spelled(name) for name, _ in expected]:
        mismatches.append(f"{path}: group order {names}, wrestool {[n for n, _ in expected]}")
        continue
    for index, (name, languages) in enumerate(expected, start=1):
        language = next((l for l in PREFERRED_LANGUAGES if l in languages), languages[0])
        theirs = wrestool_images(path, name, language)
        groups_compared += 1
        for number, image in enumerate(theirs, start=1):
            mine_path = os.path.join(dumped(path), f"{index}-{number}.bin")
            if not os.path.exists(mine_path):
                mismatches.append(f"{path} group {spelled(name)}: no image {number}")
                continue
            with open(mine_path, "rb") as f:
                mine = f.read()
            images_compared += 1
            if without_size_image(mine) != without_size_image(image):
                mismatches.append(f"{path} group {spelled(name)} image {number}: "
                                  f"{len(mine)} bytes, wrestool {len(image)}")
        extra = os.path.join(dumped(path), f"{index}-{len(theirs) + 1}.bin")
        if os.path.exists(extra):
            mismatches.append(f"{path} group {spelled(name)}: more images than wrestool's")

for path in others:
    count = ours.get(path, (-1, []))[0]
    if count > 0:
        mismatches.append(f"{path}: {count} groups, wrestool none")

for folder, (module_count, group_count) in per_folder.items():
    if os.path.isdir(folder):
        print(f"{folder}: files with groups {module_count}, groups {group_count}")
print(f"files {len(modules)}, groups {groups_compared}, images {images_compared}, "
      f"files without groups {len(others)}, mismatches {len(mismatches)}")
for mismatch in mismatches:
    print("  " + mismatch)
if dump.returncode != 0:
    print(dump.stdout + dump.stderr)
sys.exit(1 if mismatches or dump.returncode != 0 else 0)
