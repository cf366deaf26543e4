"""tesvarov-thumbnailer from the outside: thumbnails of programs, libraries
and icon files whatever their names, exit statuses, no output on failure,
and the confinement ending a worker that makes a forbidden call.
Usage: check_thumbnailer.py THUMBNAILER FIXTURES SCRATCH TEST_BUILD
(TEST_BUILD: the thumbnailer built with its forbidden-call hook)"""
import os
import shutil
import subprocess
import sys
from pathlib import Path

from PIL import Image

thumbnailer, fixtures, scratch = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
test_build = sys.argv[4]
shutil.rmtree(scratch, ignore_errors=True)
inputs = scratch / "inputs"
inputs.mkdir(parents=True)
problems = []
ran = 0


def copy(source, name):
    target = inputs / name
    shutil.copyfile(fixtures / source, target)
    return target


def run(args, env=None, program=None):
    global ran
    ran += 1
    return subprocess.run([program or thumbnailer, *args], capture_output=True, text=True,
                          env={**os.environ, **(env or {})}, timeout=60)


# Recognised by content: every name a Windows program or icon goes by, and none.
WORKS = [
    ("module/one-group-x64.dll", ["prog.exe", "prog.dll", "prog.cpl", "prog.ocx", "prog.scr",
                                  "prog.mun", "download", "tmp.Xa81Qz", "with space.EXE"]),
    ("module/one-group-x86.exe", ["setup.exe", "setup"]),
    ("module/library.icl", ["icons.icl", "icons"]),
    ("module/png-group-x64.dll", ["modern.dll"]),
    ("imaging/several.ico", ["several.ico", "several.png", "several"]),
    ("imaging/favicon.ico", ["favicon.ico"]),  # 32-bit images without AND masks
]
for source, names in WORKS:
    for name in names:
        path = copy(source, name)
        for size in (16, 128, 256):
            output = scratch / f"{name}-{size}.png"
            result = run(["-s", str(size), str(path), str(output)])
            label = f"{name} ({source}) at {size}"
            if result.returncode != 0 or not output.exists():
                problems.append(f"{label}: exit {result.returncode}: {result.stderr.strip()}")
                continue
            with Image.open(output) as picture:
                picture.load()
                if picture.format != "PNG" or max(picture.size) > size or picture.mode != "RGBA":
                    problems.append(f"{label}: {picture.format} {picture.mode} {picture.size}")

# No icon, or not readable: exit 1, and no output even if one was there before.
empty = inputs / "empty.exe"
empty.write_bytes(b"")
text = inputs / "notes.exe"
text.write_text("MZ but nothing more\n")
module = (fixtures / "module/one-group-x64.dll").read_bytes()
cut = inputs / "cut.dll"
cut.write_bytes(module[:300])
cut_in_resources = inputs / "cut-in-resources.dll"
cut_in_resources.write_bytes(module[:3000])
# Each message names the cause: the system's words, the bytes' or the drawing's.
FAILS = [
    ("no icon group", copy("module/no-icon-x64.dll", "plain.dll"), "has no icon groups\n"),
    ("empty group", copy("module/empty-group-x64.dll", "empty-group.dll"), "has no images\n"),
    ("empty file", empty, "neither an icon file nor a Windows module"),
    ("text", text, "neither an icon file nor a Windows module"),
    ("module cut short", cut, "cut.dll is cut short\n"),
    ("group cut short", cut_in_resources, "cut-in-resources.dll is cut short\n"),
    ("image refused", copy("imaging/refused/rle.ico", "rle.ico"),
     "cannot be drawn: the image's pixels are compressed in a way icons do not use"),
    ("mask cut part-way", copy("imaging/refused/favicon-partial-mask.ico", "partial.ico"),
     "cannot be drawn: the image holds fewer bytes than its header describes"),
    ("missing file", inputs / "missing.exe", "missing.exe does not exist\n"),
    ("directory", inputs, "is a folder\n"),
    ("not a regular file", Path("/dev/zero"), "is not a regular file"),
]
for label, path, cause in FAILS:
    output = scratch / f"failed-{label.replace(' ', '-')}.png"
    output.write_bytes(b"left from before")
    result = run(["-s", "128", str(path), str(output)])
    if (result.returncode != 1 or output.exists()
            or not result.stderr.startswith(f"tesvarov-thumbnailer: {path} ")
            or cause not in result.stderr):
        problems.append(f"{label}: exit {result.returncode}, output "
                        f"{'there' if output.exists() else 'absent'}, stderr {result.stderr!r}, "
                        f"expected {cause!r}")

program = copy("module/one-group-x64.dll", "for-output.exe")
result = run(["-s", "64", str(program), str(scratch / "no-such-dir" / "out.png")])
if result.returncode != 1:
    problems.append(f"output in a missing folder: exit {result.returncode}")

# Wrong usage is 2 and writes nothing; --help is 0.
for args in ([], ["-s", "0", str(program), str(scratch / "u.png")],
             ["-s", "big", str(program), str(scratch / "u.png")],
             ["-s", "64", str(program)], ["-s", "5000", str(program), str(scratch / "u.png")]):
    result = run(args)
    if result.returncode != 2 or (scratch / "u.png").exists():
        problems.append(f"usage {args}: exit {result.returncode}")
if run(["--help"]).returncode != 0:
    problems.append("--help: not 0")

# The confinement: a worker of the test build that opens a file, starts a
# program or makes a socket after confining itself is ended, and nothing is
# written. The shipped command does not read the variable.
for call in ("open", "exec", "socket"):
    output = scratch / f"forbidden-{call}.png"
    result = run(["-s", "64", str(program), str(output)],
                 env={"TESVAROV_THUMBNAILER_FORBIDDEN_CALL": call}, program=test_build)
    if (result.returncode != 1 or output.exists()
            or "system call its confinement forbids" not in result.stderr):
        problems.append(f"forbidden {call}: exit {result.returncode}, output "
                        f"{'there' if output.exists() else 'absent'}, stderr {result.stderr!r}")
output = scratch / "shipped-ignores-forbidden-call.png"
result = run(["-s", "64", str(program), str(output)],
             env={"TESVAROV_THUMBNAILER_FORBIDDEN_CALL": "open"})
if result.returncode != 0 or not output.exists():
    problems.append(f"shipped command with the test variable: exit {result.returncode}, "
                    f"stderr {result.stderr!r}")
if b"TESVAROV_THUMBNAILER_FORBIDDEN_CALL" in Path(thumbnailer).read_bytes():
    problems.append("the shipped command holds the test variable's name")

print(f"{ran} runs")
for problem in problems:
    print("FAIL", problem)
sys.exit(1 if problems else 0)
