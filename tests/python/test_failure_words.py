"""The same failing input through every front end: the command line, the
thumbnailer, the C library (through ctypes, as any C caller sees it) and the
Python module. Each names the same cause, in the same words."""
import ctypes
import os
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

from fixture_paths import ICONS, IMAGING, MODULES

EXTRACT = os.environ["TESVAROV_EXTRACT"]
THUMBNAILER = os.environ["TESVAROV_THUMBNAILER"]
LIBRARY = os.environ["TESVAROV_LIBRARY"]

# Root reads every file: a file without read permission is tried without
# root's overriding of file permissions.
WITHOUT_ROOTS_OVERRIDE = (["setpriv", "--bounding-set=-dac_override,-dac_read_search"]
                          if os.geteuid() == 0 else [])

# The C library's answer for a path: its words for the failure to open the
# file, or for the failure to give the first group's best PNG.
C_CALLER = r"""
import ctypes, sys
library = ctypes.CDLL(sys.argv[1])
class Failure(ctypes.Structure):
    _fields_ = [("status", ctypes.c_int), ("system_code", ctypes.c_uint32),
                ("detail", ctypes.c_uint32)]
library.tesvarov_failure_text.restype = ctypes.c_void_p
library.tesvarov_free.argtypes = [ctypes.c_void_p]
def words(failure):
    text = library.tesvarov_failure_text(ctypes.byref(failure))
    said = ctypes.string_at(text).decode()
    library.tesvarov_free(text)
    return said
source = ctypes.c_void_p()
failure = Failure()
if library.tesvarov_open_path(sys.argv[2].encode(), ctypes.byref(source), ctypes.byref(failure)):
    print(words(failure))
    sys.exit(1)
png = ctypes.c_void_p()
size = ctypes.c_size_t()
status = library.tesvarov_best_png(source, ctypes.c_size_t(0), ctypes.c_uint32(32),
                                   ctypes.byref(png), ctypes.byref(size), ctypes.byref(failure))
library.tesvarov_free(png)
library.tesvarov_close(source)
if status:
    print(words(failure))
    sys.exit(1)
"""

PYTHON_CALLER = r"""
import sys, tesvarov
try:
    tesvarov.open(sys.argv[1]).best_png(32)
except tesvarov.Error as failure:
    print(failure)
    sys.exit(1)
"""


def make_inputs(folder):
    """Each failing input by name: its path, and the cause every front end
    must name."""
    folder.mkdir(parents=True, exist_ok=True)
    text = folder / "notes.exe"
    text.write_text("no icon here\n")
    secret = folder / "secret.ico"
    shutil.copy(ICONS / "rgba32.ico", secret)
    secret.chmod(0)
    truncated = folder / "truncated.ico"
    truncated.write_bytes((ICONS / "rgba32.ico").read_bytes()[:-100])
    return {
        "a missing file": (folder / "missing.exe", "does not exist"),
        "a folder": (folder, "is a folder"),
        "a file without read permission": (secret, "may not be accessed"),
        "a truncated .ico": (truncated, "is cut short"),
        "a bad signature": (text, "is neither an icon file nor a Windows module"),
        "a resource directory that loops": (MODULES / "broken/looping-directory-x64.dll",
                                            "has a resource directory that loops"),
        "a directory cut short": (MODULES / "broken/cut-directory-x64.dll", "is cut short"),
        "a module without icon groups": (MODULES / "no-icon-x64.dll", "has no icon groups"),
        "a group without images": (MODULES / "empty-group-x64.dll", "has no images"),
        "an image that cannot be drawn": (
            IMAGING / "refused/rle.ico",
            "cannot be drawn: the image's pixels are compressed in a way icons do not use"),
    }


def said_by_every_front_end(path, output_folder):
    """What each front end printed for `path`: its one line on failure."""
    output_folder.mkdir(parents=True, exist_ok=True)
    runs = {
        "command line": [EXTRACT, str(path), str(output_folder / "out.png")],
        "thumbnailer": [THUMBNAILER, "-s", "32", str(path), str(output_folder / "thumb.png")],
        "C library": [sys.executable, "-c", C_CALLER, LIBRARY, str(path)],
        "Python module": [sys.executable, "-c", PYTHON_CALLER, str(path)],
    }
    said = {}
    for front_end, command in runs.items():
        run = subprocess.run(WITHOUT_ROOTS_OVERRIDE + command, capture_output=True, text=True,
                             timeout=60)
        assert run.returncode == 1, f"{front_end}: exit {run.returncode}: {run.stderr}"
        said[front_end] = (run.stdout + run.stderr).strip()
    return said


CASES = ["a missing file", "a folder", "a file without read permission", "a truncated .ico",
         "a bad signature", "a resource directory that loops", "a directory cut short",
         "a module without icon groups", "a group without images",
         "an image that cannot be drawn"]


def test_the_cases_are_the_inputs(tmp_path):
    assert sorted(CASES) == sorted(make_inputs(tmp_path))


@pytest.mark.parametrize("case", CASES)
def test_every_front_end_names_the_same_cause(case, tmp_path):
    path, cause = make_inputs(tmp_path / "inputs")[case]
    said = said_by_every_front_end(path, tmp_path / "out")
    for front_end, words in said.items():
        assert cause in words, f"{front_end} said {words!r}"
        assert "\n" not in words, f"{front_end} said more than one line: {words!r}"


def test_a_target_that_cannot_be_written(tmp_path):
    # The library and the module hand out bytes; only the commands write files.
    missing = tmp_path / "no-such-folder"
    source = ICONS / "rgba32.ico"
    runs = {
        "command line": [EXTRACT, str(source), str(missing / "out.png")],
        "thumbnailer": [THUMBNAILER, "-s", "32", str(source), str(missing / "thumb.png")],
    }
    for front_end, command in runs.items():
        run = subprocess.run(command, capture_output=True, text=True, timeout=60)
        assert run.returncode == 1, front_end
        assert "cannot be created: No such file or directory" in run.stderr, (front_end,
                                                                              run.stderr)
