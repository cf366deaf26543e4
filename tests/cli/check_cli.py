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
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

USAGE = r"usage:\n  tesvarov-extract SOURCE TARGET"
# The system's words for a missing file or folder, on Linux and under Wine.
MISSING = r"(?:No such file or directory|File not found|Path not found)"
# The width of the first image in each written .ico: which group went where
# (in the order of --list: ALPHA 48, ZETA 32, #4 16).
WIDTHS = {"all groups": {"three-groups-x64-1.ico": 48, "three-groups-x64-2.ico": 32,
                         "three-groups-x64-3.ico": 16}}
# Wine fills the clipboard without a display.
NOT_UNDER_WINE = {"clipboard without display"}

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
    ("list module", ["--list", "F/module/three-groups-x64.dll"], 0,
     r"1 ALPHA: 1 image: 48x48 32bpp\n2 ZETA: 1 image: 32x32 4bpp\n3 #4: 1 image: 16x16 8bpp\n",
     "", []),
    ("list icon file", ["--list", "F/ico/modern-im.ico"], 0,
     r"1 -: 3 images: 256x256 32bpp PNG, 48x48 32bpp, 16x16 32bpp\n", "", []),
    ("list empty and unreadable groups", ["--list", "F/module/missing-icon-x64.dll"], 0,
     r"1 #1: cannot be read\n", "", []),
    ("all groups", ["--all", "F/module/three-groups-x64.dll", "S"], 0,
     "".join(rf"wrote S/three-groups-x64-{g}\.ico: group {g} of 3, 1 image\n" for g in (1, 2, 3)), "",
     ["three-groups-x64-1.ico", "three-groups-x64-2.ico", "three-groups-x64-3.ico"]),
    ("all of an icon file", ["--all", "F/ico/rgba32.ico", "S/"], 0,
     r"wrote S/rgba32-1\.ico: group 1 of 1, 3 images\n", "", ["rgba32-1.ico"]),
    ("help", ["--help"], 0, USAGE + r"[\s\S]*", "", []),
    ("version", ["--version"], 0, r"tesvarov-extract \d+\.\d+\.\d+\n", "", []),
    # Exit 1: one line that says why; nothing written.
    ("missing source", ["S/none.ico", "S/out.ico"], 1, "",
     r"cannot open S/none\.ico: " + MISSING, []),
    ("text as module", ["S/text.dll", "S/out.ico"], 1, "",
     r"S/text\.dll is neither an icon file nor a module", ["text.dll"]),
    ("text as icon", ["S/text.ico", "S/out.ico"], 1, "",
     r"S/text\.ico is neither an icon file nor a module", ["text.ico"]),
    ("unknown source kind", ["F/ico/png/big.png", "S/out.ico"], 1, "",
     r"F/ico/png/big\.png is neither an icon file nor a module", []),
    ("no icon groups", ["F/module/no-icon-x64.dll", "S/out.ico"], 1, "",
     r"F/module/no-icon-x64\.dll has no icon groups", []),
    ("group beyond", ["F/module/three-groups-x64.dll", "S/out.ico", "--group", "4"], 1, "",
     r"group 4 does not exist, F/module/three-groups-x64\.dll has 3 icon groups", []),
    ("second group of an icon file", ["F/ico/rgba32.ico", "S/out.ico", "--group", "2"], 1, "",
     r"group 2 does not exist, F/ico/rgba32\.ico has 1 icon group$", []),
    ("group cannot be read", ["F/module/missing-icon-x64.dll", "S/out.ico"], 1, "",
     r"group 1 of F/module/missing-icon-x64\.dll cannot be read", []),
    ("PNG first image to bmp", ["F/ico/modern-im.ico", "S/out.bmp"], 1, "",
     r"the first image of group 1 cannot be written as BMP", []),
    ("empty group to bmp", ["F/module/empty-group-x64.dll", "S/out.bmp"], 1, "",
     r"group 1 of F/module/empty-group-x64\.dll has no images", []),
    ("folder missing", ["F/ico/rgba32.ico", "S/none/out.ico"], 1, "",
     r"cannot write S/none/out\.ico: " + MISSING, []),
    ("all into a missing folder", ["--all", "F/module/three-groups-x64.dll", "S/none"], 1, "",
     r"cannot write S/none/three-groups-x64-1\.ico: " + MISSING, []),
    ("clipboard without display", ["F/ico/palette4.ico", "--clipboard"], 1, "",
     r"cannot fill the clipboard", []),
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
    ("target of no kind", ["F/ico/rgba32.ico", "S/out.png"], 2, "",
     r"TARGET must end in ico or bmp: S/out\.png", []),
    ("list with a group", ["--list", "F/ico/rgba32.ico", "--group", "1"], 2, "",
     r"--list takes no --group", []),
    ("two actions", ["--list", "--all", "F/ico/rgba32.ico"], 2, "", r"--clipboard, --list, --all, --help and --version go alone", []),
]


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
        (folder / "text.dll").write_bytes(b"not a module")
        (folder / "text.ico").write_bytes(b"not an icon")
        before = {"text.dll", "text.ico"}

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
        if not re.fullmatch(out_pattern, out):
            problems.append(f"stdout {out!r} does not match {out_pattern!r}")
        if err_pattern == "" and err:
            problems.append(f"stderr not empty: {err!r}")
        if err_pattern and not re.match("tesvarov-extract: " + err_pattern, err):
            problems.append(f"stderr {err!r} does not say {err_pattern!r}")
        if status == 1 and (err.count("\n") != 1 or out):
            problems.append(f"exit 1 wants one line on stderr and no stdout: {err!r} {out!r}")
        left = {p.name for p in folder.iterdir()} - before
        expected_files = set(files) - before
        if left != expected_files:
            problems.append(f"files {sorted(left)}, wanted {sorted(expected_files)}")
        for name, width in WIDTHS.get(label, {}).items():
            written = (folder / name).read_bytes() if (folder / name).exists() else b""
            if len(written) < 7 or written[6] != width:
                problems.append(f"{name} does not hold the {width}-pixel group")
        for problem in problems:
            print(f"{label}: {problem}")
        if not problems:
            print(f"{label}: ok")
        failures += len(problems)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
