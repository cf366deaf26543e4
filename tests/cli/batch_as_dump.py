#!/usr/bin/python3
"""tesvarov-extract's batch as a dump tool for tests/iconengine/compare_with_wrestool.py:
runs `tesvarov-extract --all` once over the folders that hold the given
files, and reports what it wrote in that tool's terms. For each file, on
stdout: "module PATH groups N", then "group G NAME" for each group written
(NAME spelled as wrestool does: 14 or 'TEXT', taken from --list --json);
each written image's bytes go to OUTDIR/<file's absolute path>/<G>-<I>.bin.
Usage: batch_as_dump.py OUTDIR FILE...   (TESVAROV_EXTRACT names the program)
Exit status: the batch's."""
import json
import os
import re
import shutil
import struct
import subprocess
import sys

WROTE = re.compile(r"wrote (?P<target>.+): group (?P<group>\d+) of (?P<count>\d+) "
                   r"from (?P<source>.+), \d+ images?$")


def images_of(ico_path):
    with open(ico_path, "rb") as f:
        ico = f.read()
    count = struct.unpack_from("<H", ico, 4)[0]
    for index in range(count):
        size, offset = struct.unpack_from("<II", ico, 6 + 16 * index + 8)
        yield ico[offset:offset + size]


def group_names(extract, path):
    listing = subprocess.run([extract, "--list", "--json", path], capture_output=True, text=True,
                             check=True).stdout
    return [str(group["id"]) if "id" in group else f"'{group['name']}'"
            for group in json.loads(listing)["groups"]]


def main():
    extract = os.environ["TESVAROV_EXTRACT"]
    out_dir, files = sys.argv[1], [os.path.abspath(f) for f in sys.argv[2:]]
    folders = sorted({os.path.dirname(f) for f in files})
    batch_dir = os.path.join(out_dir, "batch")
    shutil.rmtree(batch_dir, ignore_errors=True)
    os.makedirs(batch_dir)
    batch = subprocess.run([extract, "--all"] + folders + [batch_dir], capture_output=True,
                           text=True)
    written = {}  # source -> {group number: target}
    for line in batch.stdout.splitlines():
        match = WROTE.match(line)
        if not match:
            print(f"unexpected batch output: {line}")
            return 1
        written.setdefault(match["source"], {})[int(match["group"])] = match["target"]
    for path in files:
        groups = written.get(path, {})
        print(f"module {path} groups {len(groups)}")
        if not groups:
            continue
        names = group_names(extract, path)
        out = os.path.join(out_dir, path.lstrip(os.sep))
        os.makedirs(out, exist_ok=True)
        for number in sorted(groups):
            print(f"group {number} {names[number - 1]}")
            for index, image in enumerate(images_of(groups[number]), start=1):
                with open(os.path.join(out, f"{number}-{index}.bin"), "wb") as f:
                    f.write(image)
    sys.stderr.write(batch.stderr)
    return batch.returncode


if __name__ == "__main__":
    sys.exit(main())
