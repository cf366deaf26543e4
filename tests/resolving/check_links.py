#!/usr/bin/python3
"""Shortcuts, internet shortcuts and locations through tesvarov-extract, in
the Wine prefix that make-links-fixtures made with Windows' own IShellLinkW;
our link reader's fields beside liblnk's lnkinfo; hostile links.

Usage: check_links.py TESVAROV_EXTRACT DUMP_SHELL_LINK FIXTURE_DIR SCRATCH_DIR

In a copy of the prefix, the placeholders are replaced first: Game.exe by the module with
groups ALPHA (48 px), ZETA (32 px) and #4 (16 px), Tool.ico and Café.ico by
icon files whose first images are 16 and 32 px wide.
"""
import json
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "fixtures" / "links"))
import write_links  # noqa: E402  (the fixtures' own writer, for links made here)

extract, dump = sys.argv[1], sys.argv[2]
fixtures, scratch = Path(sys.argv[3]).resolve(), Path(sys.argv[4]).resolve()
links = fixtures / "links"
shutil.rmtree(scratch, ignore_errors=True)
scratch.mkdir(parents=True)
# A copy, so that the fixtures' placeholders stay as they are.
prefix = scratch / "prefix"
shutil.copytree(links / "prefix", prefix, symlinks=True)
drive_c = prefix / "drive_c"
programs = drive_c / "ProgramData/Microsoft/Windows/Start Menu/Programs"
user = next(p.name for p in (drive_c / "users").iterdir() if p.name != "Public")
user_programs = drive_c / "users" / user / "AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
game = drive_c / "Program Files/Game"

shutil.copyfile(fixtures / "module/three-groups-x64.dll", game / "Game.exe")
shutil.copyfile(fixtures / "ico/rgba32.ico", game / "Tool.ico")
shutil.copyfile(fixtures / "ico/palette4.ico", game / "Café/Café.ico")
WIDTH = {"Game.exe": {1: 48, 2: 32, 3: 16, "#4": 16},
         "Tool.ico": Image.open(game / "Tool.ico").size[0],
         "Café.ico": Image.open(game / "Café/Café.ico").size[0]}

problems = []
environment = {k: v for k, v in os.environ.items() if k != "WINEPREFIX"}


def run(arguments, extra_environment=None):
    try:
        done = subprocess.run([extract] + [str(a) for a in arguments], capture_output=True,
                              text=True, timeout=20,
                              env={**environment, **(extra_environment or {})})
    except subprocess.TimeoutExpired:
        return None
    return done


def first_width(ico):
    return Image.open(ico).size[0]


# label, source, options, what --list --json says it resolved to (the file
# relative to drive_c, or None for the fixtures' own), and the width of the
# first image of the group the single-file form writes.
game_exe = "Program Files/Game/Game.exe"
RESOLVED = [
    ("target, no icon location", programs / "Game/Game.lnk", [],
     {"kind": "link", "file": game_exe, "windowsPath": "C:\\Program Files\\Game\\Game.exe",
      "index": 0, "group": {"number": 1}}, WIDTH["Game.exe"][1]),
    ("%ProgramFiles% icon, index 2", programs / "Game/Game icon 2.lnk", [],
     {"kind": "link", "file": game_exe, "windowsPath": "C:\\Program Files\\Game\\Game.exe",
      "index": 2, "group": {"number": 3}}, WIDTH["Game.exe"][3]),
    ("icon in other case, index -4", programs / "Game/Game id 4.lnk", [],
     {"kind": "link", "file": game_exe, "windowsPath": "C:\\PROGRAM FILES\\game\\GAME.EXE",
      "index": -4, "group": {"id": 4}}, WIDTH["Game.exe"]["#4"]),
    ("icon environment block", programs / "Game/icon-environment-block.lnk", [],
     {"kind": "link", "file": game_exe, "windowsPath": "C:\\Program Files\\Game\\Game.exe",
      "index": -4, "group": {"id": 4}}, WIDTH["Game.exe"]["#4"]),
    ("target environment block", programs / "Game/target-environment-block.lnk", [],
     {"kind": "link", "file": game_exe, "windowsPath": "C:\\Program Files\\Game\\Game.exe",
      "index": 2, "group": {"number": 3}}, WIDTH["Game.exe"][3]),
    ("relative path, climbing past C:", programs / "Game/relative-path.lnk", [],
     {"kind": "link", "file": game_exe, "index": 1, "group": {"number": 2}}, WIDTH["Game.exe"][2]),
    ("ANSI strings", programs / "Game/ansi-strings.lnk", [],
     {"kind": "link", "file": "Program Files/Game/Café/Café.ico",
      "windowsPath": "C:\\Program Files\\Game\\Café\\Café.ico",
      "index": 0, "group": {"number": 1}}, None),
    ("user's Start Menu, icon file", user_programs / "Tool.lnk", [],
     {"kind": "link", "file": "Program Files/Game/Tool.ico", "fileKind": "icon file",
      "index": 0, "group": {"number": 1}}, WIDTH["Tool.ico"]),
    ("internet shortcut", programs / "Game/Site.url", [],
     {"kind": "internet shortcut", "file": game_exe, "index": -4, "group": {"id": 4}},
     WIDTH["Game.exe"]["#4"]),
    ("internet shortcut in ANSI", programs / "Game/Cafe.url", [],
     {"kind": "internet shortcut", "file": "Program Files/Game/Café/Café.ico", "index": 0},
     WIDTH["Café.ico"]),
    ("location with a Windows path", "C:\\Program Files\\Game\\Game.exe,-4",
     ["--prefix", prefix], {"kind": "location", "file": game_exe, "index": -4}, 16),
    ("location with a path of this system", f"{game / 'Game.exe'},1", [],
     {"kind": "location", "file": str(game / "Game.exe"), "windowsPath": None, "prefix": None,
      "index": 1}, WIDTH["Game.exe"][2]),
]


def check_resolved(label, source, options, expected, width, extra_environment=None):
    listed = run(["--list", "--json", source] + options, extra_environment)
    if listed is None or listed.returncode != 0:
        problems.append(f"{label}: --list failed: {listed and listed.stderr!r}")
        return
    resolved = json.loads(listed.stdout).get("resolved", {})
    for key, value in expected.items():
        got = resolved.get(key)
        if key == "file" and value is not None and not value.startswith("/"):
            # Found through dosdevices/c: or drive_c, the same folder.
            got = got and os.path.realpath(got)
            value = os.path.realpath(drive_c / value)
        if got != value:
            problems.append(f"{label}: resolved {key} is {got!r}, wanted {value!r}")
    if width is None:
        return
    target = scratch / "single.ico"
    target.unlink(missing_ok=True)
    written = run([source, target] + options, extra_environment)
    if written is None or written.returncode != 0:
        problems.append(f"{label}: extraction failed: {written and written.stderr!r}")
    elif first_width(target) != width:
        problems.append(f"{label}: wrote a group of width {first_width(target)}, wanted {width}")


for case in RESOLVED:
    check_resolved(*case)

# A link outside any prefix: the prefix option, else WINEPREFIX.
outside = scratch / "Game id 4.lnk"
shutil.copyfile(programs / "Game/Game id 4.lnk", outside)
expected_outside = {"kind": "link", "file": game_exe, "index": -4, "prefix": str(prefix)}
check_resolved("outside, through WINEPREFIX", outside, [], expected_outside, 16,
               {"WINEPREFIX": str(prefix)})
check_resolved("outside, through the option", outside, ["--prefix", prefix], expected_outside, 16)
check_resolved("the option before WINEPREFIX", outside, ["--prefix", prefix], expected_outside, 16,
               {"WINEPREFIX": str(scratch)})
# The prefix above the link comes before the others.
check_resolved("the prefix above first", programs / "Game/Game.lnk",
               ["--prefix", scratch], {"prefix": str(prefix)}, None, {"WINEPREFIX": str(scratch)})
# An explicit group wins over the link's own.
explicit = run([programs / "Game/Game id 4.lnk", scratch / "explicit.ico", "--group", "2"])
if explicit is None or explicit.returncode != 0 or first_width(scratch / "explicit.ico") != 32:
    problems.append(f"--group over a link: {explicit and explicit.stderr!r}")
# A file that exists is a file, even with a comma and digits in its name.
comma = scratch / "icons,1"
shutil.copyfile(game / "Tool.ico", comma)
listed = run(["--list", "--json", comma])
if listed is None or listed.returncode != 0 or "resolved" in json.loads(listed.stdout):
    problems.append(f"a file named with a comma was not read as a file: {listed and listed.stdout!r}")

# Hostile links and what each is told: exit 1, one line, nothing hangs.
loop = scratch / "loop"
os.symlink(scratch / "loop2", loop)
os.symlink(loop, scratch / "loop2")
os.mkfifo(scratch / "fifo")
(scratch / "folder").mkdir()
for name, path in [("loop", loop), ("fifo", scratch / "fifo"), ("folder", scratch / "folder")]:
    windows = "Z:" + str(path).replace("/", "\\")
    (scratch / f"to-{name}.lnk").write_bytes(
        write_links.header(write_links.HAS_ICON_LOCATION | write_links.IS_UNICODE) +
        write_links.counted(windows) + write_links.END)
(scratch / "loop.lnk").write_bytes(
    write_links.header(write_links.HAS_ICON_LOCATION | write_links.IS_UNICODE) +
    write_links.counted("C:\\ProgramData\\loop.lnk") + write_links.END)
hostile = links / "hostile"
MISSING = r"does not exist \(looked for at .*"
HOSTILE = [
    ("missing target", programs / "Missing.lnk", [],
     r"C:\\Program Files\\Game\\Gone\.exe, named by .*Missing\.lnk, does not exist "
     r"\(looked for at .*/Program Files/Game/Gone\.exe\)$"),
    ("device", programs / "Zero.lnk", [], r".*/dev/zero, named by .*Zero\.lnk, is not a regular file$"),
    ("device, written byte by byte", hostile / "hostile-device.lnk", ["--prefix", prefix],
     r".*/dev/zero, named by .* is not a regular file$"),
    ("link to a link", programs / "Chain.lnk", [],
     r".*/Game/Game\.lnk, named by .*Chain\.lnk, is itself a shortcut, and a shortcut is not "
     r"followed from inside another$"),
    ("symbolic link loop", scratch / "to-loop.lnk", ["--prefix", prefix],
     r"Z:\\.*\\loop, named by .* cannot be opened: Too many levels of symbolic links "
     r"\(looked for at .*/loop\)$"),
    ("FIFO", scratch / "to-fifo.lnk", ["--prefix", prefix], r".*/fifo, named by .* is not a regular file$"),
    ("folder", scratch / "to-folder.lnk", ["--prefix", prefix], r".*/folder, named by .* is a folder$"),
    ("no prefix", scratch / "to-fifo.lnk", [],
     r"Z:\\.*fifo, named by .* is a Windows path, and no Wine prefix is known to look it up in "
     r"\(give one with WINEPREFIX or the prefix option\)$"),
    ("a group the named file lacks", programs / "Game/Game id 4.lnk", ["--group", "7"],
     r".*/Program Files/Game/Game\.exe, named by .*Game id 4\.lnk, has no icon group of that "
     r"number or name \(asked for group 7, it has 3 icon groups\)$"),
    ("internet shortcut without an icon", programs / "Game/NoIcon.url", [],
     r".*NoIcon\.url names neither an icon nor a target \(no IconFile=\)$"),
    ("names nothing", hostile / "hostile-names-nothing.lnk", [],
     r".*hostile-names-nothing\.lnk names neither an icon nor a target$"),
    ("32,000 characters", hostile / "hostile-long-path.lnk", ["--prefix", prefix],
     r"C:\\a{200}\\.*\\x\.exe, named by .* does not exist \(looked for at .*/aaa.*\)$"),
    ("cut in its header", hostile / "hostile-cut-in-header.lnk", [], None),
    ("cut in a string", hostile / "hostile-cut-in-string.lnk", [],
     r".*hostile-cut-in-string\.lnk is cut short \(a shell link\)$"),
    ("environment block of the wrong size", hostile / "hostile-environment-block-size.lnk", [],
     r".* has a header with a value out of range \(a shell link\)$"),
    ("environment path without its end", hostile / "hostile-environment-block-unterminated.lnk",
     [], r".* has a header with a value out of range \(a shell link\)$"),
    ("block past the end", hostile / "hostile-block-past-end.lnk", [],
     r".* is cut short \(a shell link\)$"),
    ("LinkInfo past the end", hostile / "hostile-link-info-past-end.lnk", [],
     r".* is cut short \(a shell link\)$"),
]
for label, source, options, pattern in HOSTILE:
    done = run([source, scratch / "hostile.ico"] + options)
    if done is None:
        problems.append(f"{label}: did not end within 20 seconds")
        continue
    message = done.stderr
    if done.returncode != 1 or message.count("\n") != 1 or (scratch / "hostile.ico").exists():
        problems.append(f"{label}: exit {done.returncode}, stderr {message!r}")
    if pattern and not re.match("tesvarov-extract: " + pattern, message):
        problems.append(f"{label}: {message!r} does not say {pattern!r}")
    shown = message.strip()
    print(f"{label}: {shown if len(shown) < 400 else shown[:200] + ' ... ' + shown[-150:]}")

# Our reader beside lnkinfo: every field lnkinfo shows of ours, the same.
FIELDS = {"Icon index", "Local path", "Description", "Relative path", "Working directory",
          "Command line arguments", "Icon location", "Environment variables location"}
# lnkinfo reads an environment block's path to the end of its field; we
# refuse a path without its end.
STRICTER = {"hostile-environment-block-unterminated.lnk"}
compared = 0
for link in sorted(list(drive_c.rglob("*.lnk")) + list(hostile.glob("*.lnk"))):
    theirs_run = subprocess.run(["lnkinfo", link], capture_output=True, text=True, timeout=20)
    ours_run = subprocess.run([dump, link], capture_output=True, text=True, timeout=20)
    if theirs_run.returncode != 0:
        if ours_run.returncode == 0:
            problems.append(f"{link.name}: lnkinfo refuses it, our reader reads it")
        continue
    if ours_run.returncode != 0:
        if link.name not in STRICTER:
            problems.append(f"{link.name}: lnkinfo reads it, ours says {ours_run.stdout.strip()}")
        continue
    theirs = {}
    for line in theirs_run.stdout.splitlines():
        match = re.match(r"\t([A-Za-z ]+?)\t*: (.*)$", line)
        if match and match.group(1) in FIELDS and match.group(1) not in theirs:
            theirs[match.group(1)] = match.group(2)
    ours = dict(line.split(": ", 1) for line in ours_run.stdout.splitlines())
    if theirs != ours:
        problems.append(f"{link.name}: lnkinfo {theirs}, ours {ours}")
    compared += 1
print(f"lnkinfo and our reader agree on {compared} links")
if compared < 10:
    problems.append(f"only {compared} links compared with lnkinfo")

# --all over the prefix: one icon for each shortcut, into a folder made for it.
out = scratch / "all" / "made"
done = run(["--all", prefix, out])
wrote = sorted(str(p.relative_to(out)) for p in out.rglob("*") if p.is_file()) if out.exists() else []
menu = "prefix/ProgramData/Microsoft/Windows/Start Menu/Programs"
expected = sorted([f"{menu}/Game/{name}.ico" for name in
                   ["Game", "Game icon 2", "Game id 4", "Site", "Cafe", "icon-environment-block",
                    "target-environment-block", "relative-path", "ansi-strings"]] +
                  [f"prefix/users/{user}/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tool.ico"])
if done is None or wrote != expected:
    problems.append(f"--all over the prefix wrote {wrote}, wanted {expected}")
if done is not None and not re.search(r"read 10 files, wrote 10 icon groups; 4 failures above\n$",
                                      done.stderr):
    problems.append(f"--all over the prefix: {done.stderr!r}")
if done is not None and first_width(out / menu / "Game/Game id 4.ico") != 16:
    problems.append("--all over the prefix: Game id 4 is not group #4")

for problem in problems:
    print("FAIL:", problem)
sys.exit(1 if problems else 0)
