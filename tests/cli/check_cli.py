#!/usr/bin/python3
"""tesvarov-extract's exit statuses, messages and files, as one table.

Usage: check_cli.py TESVAROV_EXTRACT FIXTURE_DIR SCRATCH_DIR [--wine PREFIX]

With --wine the program is the Windows build, run under Wine in PREFIX with
its paths spelled Z:\\...; the system's words for a missing file differ.

Each case runs the command in a fresh scratch folder (S below) with DISPLAY
removed, and checks the exit status, stdout, stderr and the files left in S.
Exit 1 must come with exactly one line on stderr and nothing on stdout;
exit 2 with the problem and the usage text on stderr.
"""
import json
import os
import pty
import re
import shutil
import signal
import subprocess
import sys
import tempfile
from pathlib import Path

from PIL import Image

USAGE = r"usage:\n  tesvarov-extract SOURCE TARGET"
# The system's words for a missing file or folder, on Linux and under Wine.
MISSING = r"(?:No such file or directory|File not found|Path not found)"
# The width of the first image in each written .ico: which group went where
# (in the order of --list: ALPHA 48, ZETA 32, #4 16).
WIDTHS = {"all groups": {"three-groups-x64-1.ico": 48, "three-groups-x64-2.ico": 32,
                         "three-groups-x64-3.ico": 16}}
# Wine fills the clipboard without a display; symbolic links are Linux's.
NOT_UNDER_WINE = {"clipboard without display", "all of a folder"}

# label, arguments (F: fixture folder, S: scratch folder), exit status,
# stdout pattern (the whole of it), stderr pattern (what follows
# "tesvarov-extract: " at its start), files in S afterwards.
CASES = [
    ("ico to ico", ["F/ico/rgba32.ico", "S/out.ico"], 0,
     r"wrote S/out\.ico: group 1 of 1, 3 images\n", "", ["out.ico"]),
    ("module group 3", ["F/module/three-groups-x64.dll", "S/t.ico", "--group", "3"], 0,
     r"wrote S/t\.ico: group 3 of 3, 1 image\n", "", ["t.ico"]),
    ("group in one word", ["--group=2", "F/module/three-groups-x86.dll", "S/t.ICO"], 0,
     r"wrote S/t\.ICO: group 2 of 3, 1 image\n", "", ["t.ICO"]),
    ("ico to bmp", ["F/ico/palette4.ico", "S/out.bmp"], 0,
     r"wrote S/out\.bmp: the first image of group 1 of 1, 1 image\n", "", ["out.bmp"]),
    ("NE library to bmp", ["F/module/library.icl", "S/bird.bmp"], 0,
     r"wrote S/bird\.bmp: the first image of group 1 of 3, 2 images\n", "", ["bird.bmp"]),
    # Sources are told by their content, whatever their names.
    ("module by content", ["S/icons.mun", "S/t.ico", "--group", "2"], 0,
     r"wrote S/t\.ico: group 2 of 3, 1 image\n", "", ["t.ico"]),
    ("icon file without extension", ["--list", "S/picture"], 0,
     r"1 -: 3 images: 48x48 32bpp DIB 9640 bytes, 32x32 32bpp DIB 4264 bytes, "
     r"16x16 32bpp DIB 1128 bytes\n", "", []),
    # Groups by resource name, as wrestool's --name.
    ("name as text", ["F/module/three-groups-x64.dll", "S/t.ico", "--name", "zeta"], 0,
     r"wrote S/t\.ico: group zeta \(2 of 3\), 1 image\n", "", ["t.ico"]),
    ("name as number", ["F/module/three-groups-x86.dll", "S/t.ico", "--name", "4"], 0,
     r"wrote S/t\.ico: group #4 \(3 of 3\), 1 image\n", "", ["t.ico"]),
    ("name with hash", ["F/module/three-groups-x64.dll", "S/t.ico", "--name=#4"], 0,
     r"wrote S/t\.ico: group #4 \(3 of 3\), 1 image\n", "", ["t.ico"]),
    ("name to bmp", ["F/module/library.icl", "S/t.bmp", "--name", "BIRD"], 0,
     r"wrote S/t\.bmp: the first image of group BIRD \(1 of 3\), 2 images\n", "", ["t.bmp"]),
    ("list module", ["--list", "F/module/three-groups-x64.dll"], 0,
     r"1 ALPHA: 1 image: 48x48 32bpp DIB 9640 bytes\n2 ZETA: 1 image: 32x32 4bpp DIB 744 bytes\n"
     r"3 #4: 1 image: 16x16 8bpp DIB 1384 bytes\n", "", []),
    ("list icon file", ["--list", "F/ico/modern-im.ico"], 0,
     r"1 -: 3 images: 256x256 32bpp PNG \d+ bytes, 48x48 32bpp DIB 9640 bytes, "
     r"16x16 32bpp DIB 1128 bytes\n", "", []),
    ("list empty and unreadable groups", ["--list", "F/module/missing-icon-x64.dll"], 0,
     r"1 #1: names a resource that the module lacks\n", "", []),
    ("list as JSON", ["--list", "--json", "F/module/three-groups-x64.dll"], 0, r"\{[\s\S]*\}\n",
     "", []),
    ("list icon file as JSON", ["--json", "--list", "F/ico/modern-im.ico"], 0, r"\{[\s\S]*\}\n",
     "", []),
    ("list versioned module as JSON", ["--list", "--json", "F/module/versioned-x64.dll"], 0,
     r"\{[\s\S]*\}\n", "", []),
    ("png of a size", ["F/ico/modern-im.ico", "S/out.png", "--size", "32"], 0,
     r"wrote S/out\.png: group 1 of 1, its 48x48 32bpp image scaled to 32x32\n", "", ["out.png"]),
    ("png of the largest", ["F/module/three-groups-x64.dll", "S/out.png", "--name", "ALPHA"], 0,
     r"wrote S/out\.png: group ALPHA \(1 of 3\), its 48x48 32bpp image\n", "", ["out.png"]),
    ("all groups", ["--all", "F/module/three-groups-x64.dll", "S"], 0,
     "".join(rf"wrote S/three-groups-x64-{g}\.ico: group {g} of 3 from "
             rf"F/module/three-groups-x64\.dll, 1 image\n" for g in (1, 2, 3)),
     r"read 1 file, wrote 3 icon groups\n$",
     ["three-groups-x64-1.ico", "three-groups-x64-2.ico", "three-groups-x64-3.ico"]),
    ("all of an icon file", ["--all", "F/ico/rgba32.ico", "S/"], 0,
     r"wrote S/rgba32-1\.ico: group 1 of 1 from F/ico/rgba32\.ico, 3 images\n",
     r"read 1 file, wrote 1 icon group\n$",
     ["rgba32-1.ico"]),
    # A folder: walked recursively, links not followed, other files skipped;
    # sources of the same stem or folders of the same name never collide.
    ("all of a folder", ["--all", "S/tree", "S/icons.mun", "S/out"], 0, r"(wrote [^\n]*\n){12}",
     r"read 6 files, wrote 12 icon groups; skipped 3 files \(1 neither an icon file nor a module, "
     r"1 without icon groups, 1 symbolic links, not followed\)\n$", []),
    ("all of two folders of one name", ["--all", "S/tree/deeper", "S/tree/sub/deeper", "S/out"], 0,
     r"(wrote [^\n]*\n){2}", r"read 2 files, wrote 2 icon groups\n$", []),
    ("all of two files of one name", ["--all", "S/tree/deeper/pic.ico", "S/tree/sub/deeper/pic.ico",
                                      "S/out"], 0,
     # Sources are read in parallel: their lines come in either order.
     r"(?=[\s\S]*^wrote S/out/pic-1\.ico: group 1 of 1 from S/tree/deeper/pic\.ico, 3 images$)"
     r"(?=[\s\S]*^wrote S/out/pic\.ico-1\.ico: group 1 of 1 from S/tree/sub/deeper/pic\.ico, "
     r"3 images$)(wrote [^\n]*\n){2}",
     r"read 2 files, wrote 2 icon groups\n$", []),
    ("all as PNG", ["--all", "--png", "16", "F/module/three-groups-x64.dll", "S"], 0,
     "".join(rf"wrote S/three-groups-x64-{g}\.png: group {g} of 3 from "
             rf"F/module/three-groups-x64\.dll, 1 image\n" for g in (1, 2, 3)),
     r"read 1 file, wrote 3 icon groups\n$",
     ["three-groups-x64-1.png", "three-groups-x64-2.png", "three-groups-x64-3.png"]),
    ("all goes on past a failure", ["--all", "S/none.dll", "F/ico/rgba32.ico", "S/text.dll", "S"], 1,
     r"wrote S/rgba32-1\.ico: group 1 of 1 from F/ico/rgba32\.ico, 3 images\n",
     r"(?=[\s\S]*S/none\.dll does not exist\n)"
     r"(?=[\s\S]*S/text\.dll is neither an icon file nor a Windows module)"
     r"([^\n]*\n){2}tesvarov-extract: read 1 file, wrote 1 icon group; 2 failures above\n$",
     ["rgba32-1.ico"]),
    # Icon themes: every size the group holds, the standard ones below its
    # largest drawn down.
    ("theme of a group", ["--theme", "S/out", "--group", "2", "F/module/three-groups-x64.dll"], 0,
     r"wrote three-groups-x64 into S/out/hicolor from group 2 of 3 of "
     r"F/module/three-groups-x64\.dll: 32; drawn down: 24, 22, 16\n", "", []),
    ("theme under a name of its own",
     ["--theme", "S/out", "--icon-name", "org.example.Pic", "F/ico/rgba32.ico"], 0,
     r"wrote org\.example\.Pic into S/out/hicolor from group 1 of 1 of F/ico/rgba32\.ico: "
     r"48, 32, 16; drawn down: 24, 22\n", "", []),
    ("all into a theme", ["--all", "--theme", "S/out", "S/flat"], 0,
     r"wrote app into S/out/hicolor from group 1 of 1 of S/flat/app\.exe: 48, 32, 16; "
     r"drawn down: 24, 22\n",
     r"read 1 file, wrote 1 icon group; skipped 1 file \(1 not named \.exe\)\n$", []),
    ("help", ["--help"], 0, USAGE + r"[\s\S]*", "", []),
    ("version", ["--version"], 0, r"tesvarov-extract \d+\.\d+\.\d+\n", "", []),
    # Exit 1: one line that says why; nothing written.
    ("missing source", ["S/none.ico", "S/out.ico"], 1, "",
     r"S/none\.ico does not exist$", []),
    ("text as module", ["S/text.dll", "S/out.ico"], 1, "",
     r"S/text\.dll is neither an icon file nor a Windows module", ["text.dll"]),
    ("text as icon", ["S/text.ico", "S/out.ico"], 1, "",
     r"S/text\.ico is neither an icon file nor a Windows module", ["text.ico"]),
    ("neither by content", ["F/ico/png/big.png", "S/out.ico"], 1, "",
     r"F/ico/png/big\.png is neither an icon file nor a Windows module", []),
    ("no icon groups", ["F/module/no-icon-x64.dll", "S/out.ico"], 1, "",
     r"F/module/no-icon-x64\.dll has no icon groups", []),
    ("group beyond", ["F/module/three-groups-x64.dll", "S/out.ico", "--group", "4"], 1, "",
     r"F/module/three-groups-x64\.dll has no icon group of that number or name "
     r"\(asked for group 4, it has 3 icon groups\)$", []),
    ("second group of an icon file", ["F/ico/rgba32.ico", "S/out.ico", "--group", "2"], 1, "",
     r"F/ico/rgba32\.ico has no icon group of that number or name "
     r"\(asked for group 2, it has 1 icon group\)$", []),
    ("no group of that name", ["F/module/three-groups-x64.dll", "S/out.ico", "--name", "#5"], 1, "",
     r"F/module/three-groups-x64\.dll has no icon group of that number or name "
     r"\(asked for group #5, it has 3 icon groups\)$", []),
    ("name in an icon file", ["F/ico/rgba32.ico", "S/out.ico", "--name", "1"], 1, "",
     r"F/ico/rgba32\.ico has no icon group of that number or name "
     r"\(asked for group #1, an icon file's one icon group has no name\)$", []),
    ("group cannot be read", ["F/module/missing-icon-x64.dll", "S/out.ico"], 1, "",
     r"group 1 of F/module/missing-icon-x64\.dll names a resource that the module lacks$", []),
    ("PNG first image to bmp", ["F/ico/modern-im.ico", "S/out.bmp"], 1, "",
     r"group 1 of F/ico/modern-im\.ico has a first image that a BMP cannot hold", []),
    ("empty group to bmp", ["F/module/empty-group-x64.dll", "S/out.bmp"], 1, "",
     r"group 1 of F/module/empty-group-x64\.dll has no images", []),
    ("empty group to png", ["F/module/empty-group-x64.dll", "S/out.png"], 1, "",
     r"group 1 of F/module/empty-group-x64\.dll has no images$", []),
    ("folder missing", ["F/ico/rgba32.ico", "S/none/out.ico"], 1, "",
     r"S/none/out\.ico cannot be created: " + MISSING, []),
    # Made with the folders above it, as unzip -d makes its folder.
    ("all into a missing folder", ["--all", "F/module/three-groups-x64.dll", "S/none/deeper"], 0,
     "".join(rf"wrote S/none/deeper/three-groups-x64-{g}\.ico: group {g} of 3 from "
             rf"F/module/three-groups-x64\.dll, 1 image\n" for g in (1, 2, 3)),
     r"read 1 file, wrote 3 icon groups\n$",
     ["none"]),
    ("all into a file", ["--all", "F/module/three-groups-x64.dll", "S/picture"], 1, "",
     r"S/picture is not a folder$", []),
    # Four groups bound for one folder that cannot be made: told once.
    ("all where a file takes the folder's place", ["--all", "S/flat", "S/taken"], 1, "",
     r"S/taken/flat is not a folder\n"
     r"tesvarov-extract: read 2 files, wrote 0 icon groups; 1 failure above\n$", []),
    ("theme where a file is", ["--theme", "S/picture", "F/ico/rgba32.ico"], 1, "",
     r"S/picture is not a folder$", []),
    ("clipboard without display", ["F/ico/palette4.ico", "--clipboard"], 1, "",
     r"the clipboard cannot be reached", []),
    # Exit 2: wrong usage.
    ("no arguments", [], 2, "", r"too few arguments\n" + USAGE, []),
    ("too many", ["a.ico", "b.ico", "c.ico"], 2, "", r"too many arguments\n" + USAGE, []),
    ("unknown option", ["--frobnicate", "a.ico", "b.ico"], 2, "", r"unknown option --frobnicate", []),
    ("group zero", ["F/ico/rgba32.ico", "S/out.ico", "--group", "0"], 2, "",
     r"--group needs a whole number from 1, not '0'", []),
    ("group not a number", ["F/ico/rgba32.ico", "S/out.ico", "--group", "2x"], 2, "",
     r"--group needs a whole number", []),
    ("group without number", ["F/ico/rgba32.ico", "S/out.ico", "--group"], 2, "",
     r"--group needs a number", []),
    ("name beyond 65535", ["F/ico/rgba32.ico", "S/out.ico", "--name", "#65536"], 2, "",
     r"--name needs a text or an identifier from 1 to 65535, not '#65536'", []),
    ("group and name", ["F/ico/rgba32.ico", "S/out.ico", "--group", "1", "--name", "A"], 2, "",
     r"--group and --name go alone", []),
    ("size without png", ["F/ico/rgba32.ico", "S/out.ico", "--size", "32"], 2, "",
     r"--size goes with a \.png TARGET", []),
    ("png size zero", ["--all", "--png", "0", "F/ico/rgba32.ico", "S"], 2, "",
     r"--png needs a whole number from 1 to 65535, not '0'", []),
    ("json without list", ["--json", "F/ico/rgba32.ico", "S/out.ico"], 2, "",
     r"--json goes with --list", []),
    ("all of one source only", ["--all", "F/ico/rgba32.ico"], 2, "", r"too few arguments", []),
    ("target of no kind", ["F/ico/rgba32.ico", "S/out.gif"], 2, "",
     r"TARGET must end in ico, bmp or png: S/out\.gif", []),
    ("list with a group", ["--list", "F/ico/rgba32.ico", "--group", "1"], 2, "",
     r"--list takes no --group", []),
    ("icon name that is no name", ["--theme", "S/out", "--icon-name", "a/b", "F/ico/rgba32.ico"],
     2, "", r"--icon-name needs ASCII letters, digits, '_', '-' and '\.' \(not first\), "
            r"not 'a/b'", []),
    ("desktop entry without a theme",
     ["--desktop-entry", "S/apps", "F/ico/rgba32.ico", "S/out.ico"], 2, "",
     r"--desktop-entry goes with --theme", []),
    ("theme with a target", ["--theme", "S/out", "F/ico/rgba32.ico", "S/out.ico"], 2, "",
     r"too many arguments", []),
    ("theme of a listing", ["--list", "--theme", "S/out", "F/ico/rgba32.ico"], 2, "",
     r"--theme goes with one SOURCE or with --all", []),
    ("two actions", ["--list", "--all", "F/ico/rgba32.ico"], 2, "", r"--clipboard, --list, --all, --help and --version go alone", []),
]

# Files under S afterwards, for cases that write below its top level.
TREES = {
    "all of a folder": {
        "out/tree/app-1.ico", "out/tree/app-2.ico", "out/tree/app-3.ico",
        "out/tree/app.exe-1.ico", "out/tree/sub/library-1.ico", "out/tree/sub/library-2.ico",
        "out/tree/sub/library-3.ico", "out/tree/deeper/pic-1.ico", "out/tree/sub/deeper/pic-1.ico",
        "out/icons-1.ico", "out/icons-2.ico", "out/icons-3.ico"},
    "all of two folders of one name": {"out/deeper/pic-1.ico", "out/deeper~2/pic-1.ico"},
    "all of two files of one name": {"out/pic-1.ico", "out/pic.ico-1.ico"},
    "all where a file takes the folder's place": set(),
    "theme of a group": {f"out/hicolor/{n}x{n}/apps/three-groups-x64.png" for n in (32, 24, 22, 16)},
    "theme under a name of its own": {f"out/hicolor/{n}x{n}/apps/org.example.Pic.png"
                                      for n in (48, 32, 24, 22, 16)},
    "all into a theme": {f"out/hicolor/{n}x{n}/apps/app.png" for n in (48, 32, 24, 22, 16)},
}
# JSON listings, compared as documents.
JSON = {
    "list as JSON": {
        "source": "F/module/three-groups-x64.dll", "kind": "module", "version": None,
        "mainIconDhash": "18288a15aa15a842", "groups": [
            {"number": 1, "name": "ALPHA", "readable": True,
             "sha256": "3496e5d4a1507617cc06d4365adaa65a310be2a036bb9f958321587d9ad566fe",
             "images": [{"width": 48, "height": 48, "bitsPerPixel": 32, "format": "DIB",
                         "bytes": 9640, "sha256": "7712350b3e794c2d36fae76b10700e7a"
                                                  "a761f5f955f547ba7797ac829ce922cf"}]},
            {"number": 2, "name": "ZETA", "readable": True,
             "sha256": "24cd8ce932bd8b89b0e11e79aad95d7f5441d8c55d213e956bcdff6e42975447",
             "images": [{"width": 32, "height": 32, "bitsPerPixel": 4, "format": "DIB",
                         "bytes": 744, "sha256": "98ae6c3d723652b596228c8d81678fa6"
                                                 "129760f6c38b88901e69ee84d235a448"}]},
            {"number": 3, "name": "#4", "id": 4, "readable": True,
             "sha256": "288f98e0952003710825861023c91546b73c01191c95f928868f7806f63a70b1",
             "images": [{"width": 16, "height": 16, "bitsPerPixel": 8, "format": "DIB",
                         "bytes": 1384, "sha256": "4b4d1f09f44ce226898f51cfba315cb9"
                                                  "a7fea3c897fb13cf03b4a1f63cf27ec8"}]}]},
    "list versioned module as JSON": {
        "source": "F/module/versioned-x64.dll", "kind": "module", "version": {
            "name": "Icon viewer for tests", "fileDescription": "Icon viewer for tests",
            "productName": "Tesvarov test bench", "companyName": "Tesvarov developers",
            "fileVersion": "1.2.3.4", "productVersion": "5.6", "table": "040904b0",
            "fixedFileVersion": "1.2.3.4", "fixedProductVersion": "5.6.7.8"},
        "mainIconDhash": "18288a15aa15a842", "groups": [
            {"number": 1, "name": "#1", "id": 1, "readable": True,
             "sha256": "4b52019295d33d8c0b0e492cb097e94e49e9e26bc325cd14c23269c4dfa62615",
             "images": [{"width": 32, "height": 32, "bitsPerPixel": 4, "format": "DIB",
                         "bytes": 744, "sha256": "98ae6c3d723652b596228c8d81678fa6"
                                                 "129760f6c38b88901e69ee84d235a448"},
                        {"width": 48, "height": 48, "bitsPerPixel": 32, "format": "DIB",
                         "bytes": 9640, "sha256": "7712350b3e794c2d36fae76b10700e7a"
                                                  "a761f5f955f547ba7797ac829ce922cf"}]}]},
}
# PNG files written: their size, as Pillow reads them.
PNG_SIZES = {
    "png of a size": {"out.png": (32, 32)},
    "png of the largest": {"out.png": (48, 48)},
    "all as PNG": {"three-groups-x64-1.png": (16, 16), "three-groups-x64-2.png": (16, 16),
                   "three-groups-x64-3.png": (16, 16)},
}
# Cases whose stderr holds several lines (the batch's problems and summary).
SEVERAL_LINES = {"all goes on past a failure", "all where a file takes the folder's place"}


def lay_out_scratch(folder, fixtures, with_tree):
    """Fills a fresh scratch folder with what the cases read beside the
    fixtures; answers the names it put at its top."""
    (folder / "text.dll").write_bytes(b"not a module")
    (folder / "text.ico").write_bytes(b"not an icon")
    shutil.copy(fixtures / "module/three-groups-x64.dll", folder / "icons.mun")
    shutil.copy(fixtures / "ico/rgba32.ico", folder / "picture")
    names = {"text.dll", "text.ico", "icons.mun", "picture"}
    if not with_tree:
        return names
    tree = folder / "tree"
    (tree / "sub/deeper").mkdir(parents=True)
    (tree / "deeper").mkdir()
    for source, target in (("module/three-groups-x64.dll", "app.dll"),
                           ("module/one-group-x64.exe", "app.exe"),
                           ("module/library.icl", "sub/library.icl"),
                           ("module/no-icon-x64.dll", "sub/noicon.dll"),
                           ("ico/rgba32.ico", "deeper/pic.ico"),
                           ("ico/rgba32.ico", "sub/deeper/pic.ico")):
        shutil.copy(fixtures / source, tree / target)
    (tree / "notes.txt").write_text("not an icon\n")
    # A link out of the folder, which the walk does not follow.
    (tree / "outside.dll").symlink_to(fixtures / "module/one-group-x64.dll")
    (folder / "out").mkdir()
    (folder / "flat").mkdir()
    shutil.copy(fixtures / "module/three-groups-x64.dll", folder / "flat/app.dll")
    shutil.copy(fixtures / "module/one-group-x64.exe", folder / "flat/app.exe")
    (folder / "taken").mkdir()
    (folder / "taken/flat").write_text("a file where a folder would go\n")
    return names | {"tree", "out", "flat", "taken"}


def run_program(command, environment):
    """(exit status, stdout, stderr). Output goes through files, not pipes:
    processes that Wine starts beside the program (wineserver, services)
    would hold a pipe open, and the run would last as long as they do."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        returncode = subprocess.run(command, stdout=out, stderr=err, env=environment,
                                    timeout=120).returncode
        out.seek(0)
        err.seek(0)
        return returncode, out.read().decode(errors="replace"), err.read().decode(errors="replace")


def keep_wineserver(runner, extract, prefix):
    """Keeps one wineserver for the prefix between the runs, instead of a new one
    for each run (seconds each); it ends by itself a few seconds after the last."""
    run_program(runner + [extract, "--version"], dict(os.environ))
    for server in ("/usr/lib/wine/wineserver64", "/usr/lib/wine/wineserver",
                   shutil.which("wineserver")):
        if server and Path(server).exists():
            subprocess.run([server, "-p5"], env=dict(os.environ, WINEPREFIX=prefix),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           timeout=60)
            return


def report(label, problems, ok_detail=""):
    """Prints each problem under the check's label, or that it passed; the
    number of problems."""
    for problem in problems:
        print(f"{label}: {problem}")
    if not problems:
        print(f"{label}: ok{ok_detail}")
    return len(problems)


def check_interruption(extract, fixtures, scratch):
    """Ctrl+C during a batch: the run ends by SIGINT once its workers have
    stopped, leaving only whole files and no temporary ones."""
    folder = scratch / "interrupted-batch"
    shutil.rmtree(folder, ignore_errors=True)
    (folder / "many").mkdir(parents=True)
    (folder / "out").mkdir()
    group = (fixtures / "module/one-group-x64.exe").read_bytes()
    for index in range(3000):
        (folder / "many" / f"copy{index:04}.exe").write_bytes(group)
    expected = subprocess.run([extract, "--all", str(fixtures / "module/one-group-x64.exe"),
                               str(folder)], capture_output=True, check=True)
    whole = (folder / "one-group-x64-1.ico").read_bytes()
    run = subprocess.Popen([extract, "--all", str(folder / "many"), str(folder / "out")],
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    run.stdout.readline()  # the first file is written: the batch is under way
    run.send_signal(signal.SIGINT)
    out, err = run.communicate(timeout=60)
    problems = []
    if run.returncode != -signal.SIGINT:
        problems.append(f"exit {run.returncode}, wanted death by SIGINT")
    if b"interrupted: " not in err:
        problems.append(f"no summary of the interrupted run: {err!r}")
    written = list((folder / "out").rglob("*"))
    files = [p for p in written if p.is_file()]
    if not 0 < len(files) < 3000:
        problems.append(f"{len(files)} files written of 3000, wanted some and not all")
    for path in files:
        if not path.name.endswith("-1.ico") or path.read_bytes() != whole:
            problems.append(f"{path.name} is not a whole icon file")
            break
    if expected.returncode != 0:
        problems.append("the uninterrupted run failed")
    return report("interrupted batch", problems,
                  f" ({len(files)} whole files, no temporary ones)")


def check_progress_bar(extract, fixtures, scratch):
    """On a terminal stderr shows the progress line; elsewhere it does not
    (the table's cases see only the summary)."""
    folder = scratch / "progress-bar"
    shutil.rmtree(folder, ignore_errors=True)
    (folder / "out").mkdir(parents=True)
    controller, terminal = pty.openpty()
    run = subprocess.Popen([extract, "--all", str(fixtures / "module"), str(folder / "out")],
                           stdout=subprocess.DEVNULL, stderr=terminal)
    os.close(terminal)
    # Read while it runs: a full terminal buffer would hold the program up.
    shown = b""
    while True:
        try:
            chunk = os.read(controller, 65536)
        except OSError:  # the program has closed its end
            break
        if not chunk:
            break
        shown += chunk
    os.close(controller)
    run.wait(timeout=120)
    text = shown.decode(errors="replace")
    problems = []
    if not re.search(r"\r\[[#-]{24}\] \d+/\d+ files", text):
        problems.append(f"no progress line on the terminal: {text[:200]!r}")
    lines = text.replace("\r\n", "\n").split("\n")
    if len(lines) < 2 or not lines[-2].split("\r")[-1].startswith("tesvarov-extract: read "):
        problems.append(f"the summary does not follow the cleared line: {text[-200:]!r}")
    return report("progress bar", problems)


def check_completion(extract, fixtures):
    """The bash completion offers the options, and after --name the group
    names of the source already on the line."""
    script = Path(__file__).resolve().parents[2] / "docs/bash-completion/tesvarov-extract"
    module = fixtures / "module/three-groups-x64.dll"
    cases = [(["--na"], "--name"), (["--pre"], "--prefix"), ([str(module), "out.ico", "--name", ""], "ALPHA|ZETA|#4"),
             ([str(module), "out.ico", "--name", "z"], "ZETA")]
    problems = []
    for words, expected in cases:
        line = " ".join(f"'{w}'" for w in ["tesvarov-extract"] + words)
        program = (f"source '{script}'; COMP_WORDS=({line}); COMP_CWORD={len(words)}; "
                   "_tesvarov_extract; IFS='|'; echo \"${COMPREPLY[*]}\"")
        run = subprocess.run(["bash", "-c", program], capture_output=True, text=True,
                             env=dict(os.environ, PATH=f"{Path(extract).parent}:{os.environ['PATH']}"))
        if run.stdout.strip() != expected:
            problems.append(f"{words}: {run.stdout.strip()!r} {run.stderr.strip()!r}, wanted {expected!r}")
    return report("bash completion", problems)


def main():
    extract, fixtures, scratch = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
    wine_prefix = sys.argv[5] if len(sys.argv) > 5 and sys.argv[4] == "--wine" else None
    runner = [str(Path(__file__).resolve().parents[2] / "tools/wine-run"), wine_prefix] \
        if wine_prefix else []
    environment = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    if wine_prefix:
        keep_wineserver(runner, extract, wine_prefix)

    def program_path(path):
        return "Z:" + str(path).replace("/", "\\") if wine_prefix else str(path)

    failures = 0
    for label, arguments, status, out_pattern, err_pattern, files in CASES:
        if wine_prefix and label in NOT_UNDER_WINE:
            continue
        folder = scratch / re.sub(r"\W+", "-", label)
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
        before = lay_out_scratch(folder, fixtures, with_tree=label in TREES)

        def spelled(text):
            if text == "S":
                return program_path(folder)
            if text.startswith(("F/", "S/")):
                return program_path((fixtures if text[0] == "F" else folder) / text[2:]) + \
                    ("\\" if wine_prefix and text.endswith("/") else "")
            return text

        def normalised(text):
            text = text.replace("\r\n", "\n")
            for path, short in ((folder, "S"), (fixtures, "F")):
                text = text.replace(program_path(path) + ("\\" if wine_prefix else "/"), short + "/")
            return text.replace("\\", "/") if wine_prefix else text

        returncode, stdout, stderr = run_program(runner + [extract] + [spelled(a) for a in arguments],
                                                 environment)
        out, err = normalised(stdout), normalised(stderr)
        problems = []
        if returncode != status:
            problems.append(f"exit {returncode}, wanted {status}")
        if not re.fullmatch(out_pattern, out, re.MULTILINE):
            problems.append(f"stdout {out!r} does not match {out_pattern!r}")
        if err_pattern == "" and err:
            problems.append(f"stderr not empty: {err!r}")
        if err_pattern and not re.match("tesvarov-extract: " + err_pattern, err, re.MULTILINE):
            problems.append(f"stderr {err!r} does not say {err_pattern!r}")
        if status == 1 and label not in SEVERAL_LINES and (err.count("\n") != 1 or out):
            problems.append(f"exit 1 wants one line on stderr and no stdout: {err!r} {out!r}")
        left = {p.name for p in folder.iterdir()} - before
        expected_files = set(files) - before
        if label in TREES:
            left = {str(p.relative_to(folder)) for p in (folder / "out").rglob("*") if p.is_file()}
            expected_files = TREES[label]
        if left != expected_files:
            problems.append(f"files {sorted(left)}, wanted {sorted(expected_files)}")
        if label in JSON:
            try:
                document = json.loads(stdout)
                document["source"] = normalised(document["source"])
            except (ValueError, KeyError, TypeError) as error:
                document = str(error)
            if document != JSON[label]:
                problems.append(f"JSON {document!r}, wanted {JSON[label]!r}")
        for name, size in PNG_SIZES.get(label, {}).items():
            try:
                with Image.open(folder / name) as image:
                    image.load()
                    found = image.size
            except OSError as error:
                found = str(error)
            if found != size:
                problems.append(f"{name} is {found}, wanted a PNG of {size}")
        for name, width in WIDTHS.get(label, {}).items():
            written = (folder / name).read_bytes() if (folder / name).exists() else b""
            if len(written) < 7 or written[6] != width:
                problems.append(f"{name} does not hold the {width}-pixel group")
        failures += report(label, problems)
    if not wine_prefix:
        failures += check_interruption(extract, fixtures, scratch)
        failures += check_progress_bar(extract, fixtures, scratch)
        failures += check_completion(extract, fixtures)
        failures += check_without_libspng(extract, fixtures, scratch)
        failures += check_read_only_folder(extract, fixtures, scratch)
    return 1 if failures else 0


def check_without_libspng(extract, fixtures, scratch):
    """libspng is loaded only to write PNG: where it cannot be loaded (here
    hidden by an empty file in its place, in a bwrap sandbox), .ico output
    still works and PNG output fails with a message that names it and the
    step that failed; a library in its place that lacks its functions (zlib
    here) is told apart."""
    library = Path("/usr/lib/x86_64-linux-gnu/libspng.so.0").resolve()
    zlib = Path("/usr/lib/x86_64-linux-gnu/libz.so.1").resolve()
    if shutil.which("bwrap") is None or not library.exists() or not zlib.exists():
        print("without libspng: bwrap, libspng or zlib missing, run tools/install-deps")
        return 1
    folder = scratch / "without-libspng"
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    source = str(fixtures / "module/three-groups-x64.dll")
    problems = []
    for stand_in, step in (("/dev/null", "the library is missing or does not load"),
                           (str(zlib), "the library lacks a function that is needed")):
        sandbox = ["bwrap", "--bind", "/", "/", "--dev", "/dev",
                   "--ro-bind", stand_in, str(library), extract]
        ico = subprocess.run(sandbox + [source, str(folder / "out.ico")],
                             capture_output=True, text=True)
        if ico.returncode != 0 or not (folder / "out.ico").exists():
            problems.append(f"{stand_in}: .ico output failed: {ico.returncode} {ico.stderr!r}")
        png = subprocess.run(sandbox + [source, str(folder / "out.png")],
                             capture_output=True, text=True)
        wanted = ("tesvarov-extract: PNG output needs libspng (package libspng0), which cannot "
                  f"be loaded: {step}")
        if png.returncode != 1 or not png.stderr.startswith(wanted) or png.stderr.count("\n") != 1:
            problems.append(f"{stand_in}: PNG output gave {png.returncode} {png.stderr!r}")
        if (folder / "out.png").exists() or len(list(folder.iterdir())) != 1:
            problems.append(f"{stand_in}: left {sorted(p.name for p in folder.iterdir())}")
    return report("without libspng", problems)


def check_read_only_folder(extract, fixtures, scratch):
    """A batch into a folder where no file can be made (read-only here, in a
    bwrap sandbox) says so once, not once for each of its four groups, as
    .ico and as PNG, and exits 1."""
    if shutil.which("bwrap") is None:
        print("read-only folder: bwrap missing, run tools/install-deps")
        return 1
    out = scratch / "read-only-folder"
    shutil.rmtree(out, ignore_errors=True)
    out.mkdir(parents=True)
    sandbox = ["bwrap", "--bind", "/", "/", "--dev", "/dev", "--ro-bind", str(out), str(out),
               extract, "--all"]
    sources = [str(fixtures / "module/three-groups-x64.dll"),
               str(fixtures / "module/one-group-x64.exe")]
    wanted = (rf"tesvarov-extract: {re.escape(str(out))}/[^\n]+ cannot be created: [^\n]+ "
              rf"\(no file can be made in {re.escape(str(out))}\)\n"
              r"tesvarov-extract: read 2 files, wrote 0 icon groups; 1 failure above\n")
    problems = []
    for kind, options in ((".ico", []), ("PNG", ["--png", "32"])):
        run = subprocess.run(sandbox + options + sources + [str(out)], capture_output=True,
                             text=True)
        if run.returncode != 1 or run.stdout or not re.fullmatch(wanted, run.stderr):
            problems.append(f"{kind}: exit {run.returncode}, {run.stdout!r} {run.stderr!r}")
    if any(out.iterdir()):
        problems.append(f"left {sorted(p.name for p in out.iterdir())}")
    return report("read-only folder", problems)


if __name__ == "__main__":
    sys.exit(main())
