"""Shortcuts through the Python module, the C library (through ctypes, as
any C caller sees it) and the thumbnailer, in a copy of the Wine prefix whose
links Windows' own IShellLinkW wrote (tests/fixtures/make-links-fixtures).
Game.exe there holds the groups ALPHA (48 px), ZETA (32 px) and #4 (16 px)."""
import ctypes
import os
import shutil
import subprocess
from pathlib import Path

import pytest
from PIL import Image

import tesvarov
from fixture_paths import FIXTURES, ICONS, MODULES, TEST_OUTPUT

LIBRARY = os.environ["TESVAROV_LIBRARY"]
THUMBNAILER = os.environ["TESVAROV_THUMBNAILER"]
MENU = "drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"


@pytest.fixture(scope="module")
def prefix():
    copy = TEST_OUTPUT / "shortcuts" / "prefix"
    shutil.rmtree(copy.parent, ignore_errors=True)
    shutil.copytree(FIXTURES / "links" / "prefix", copy, symlinks=True)
    game = copy / "drive_c/Program Files/Game"
    shutil.copyfile(MODULES / "three-groups-x64.dll", game / "Game.exe")
    shutil.copyfile(ICONS / "rgba32.ico", game / "Tool.ico")
    return copy


@pytest.fixture(autouse=True)
def no_wineprefix(monkeypatch):
    monkeypatch.delenv("WINEPREFIX", raising=False)


# link, the resolved kind, index and group (from 0) it names.
CASES = [
    ("Game/Game.lnk", "link", 0, 0),
    ("Game/Game icon 2.lnk", "link", 2, 2),
    ("Game/Game id 4.lnk", "link", -4, 2),
    ("Game/Site.url", "internet shortcut", -4, 2),
]


@pytest.mark.parametrize("link, kind, index, group", CASES)
def test_open_resolves_a_shortcut_and_says_to_what(prefix, link, kind, index, group):
    with tesvarov.open(prefix / MENU / link) as source:
        assert [g.name for g in source.groups] == ["ALPHA", "ZETA", 4]
        resolved = source.resolved
        assert resolved is not None
        assert resolved["kind"] == kind
        assert os.path.realpath(resolved["file"]) == str(
            (prefix / "drive_c/Program Files/Game/Game.exe").resolve())
        assert resolved["prefix"] == str(prefix)
        assert resolved["index"] == index and resolved["group"] == group


def test_a_file_read_as_itself_resolves_to_nothing():
    with tesvarov.open(MODULES / "three-groups-x64.dll") as source:
        assert source.resolved is None


def test_prefix_argument_for_a_shortcut_outside_any_prefix(prefix, tmp_path):
    outside = tmp_path / "Game id 4.lnk"
    shutil.copyfile(prefix / MENU / "Game/Game id 4.lnk", outside)
    with pytest.raises(tesvarov.FileNotFound) as refused:
        tesvarov.open(outside)
    assert refused.value.status == "no_wine_prefix"
    with tesvarov.open(outside, prefix=prefix) as source:
        assert source.resolved["prefix"] == str(prefix) and source.resolved["group"] == 2
    with pytest.raises(TypeError):
        tesvarov.open(data=b"", prefix=prefix)


@pytest.mark.parametrize("link, error, status", [
    ("Missing.lnk", tesvarov.FileNotFound, "not_found"),
    ("Chain.lnk", tesvarov.NotAnIconSource, "link_to_link"),
    ("Game/NoIcon.url", tesvarov.NotAnIconSource, "names_no_icon"),
])
def test_a_shortcut_that_leads_nowhere_says_why(prefix, link, error, status):
    with pytest.raises(error) as refused:
        tesvarov.open(prefix / MENU / link)
    assert refused.value.status == status


class Resolution(ctypes.Structure):
    _fields_ = [("kind", ctypes.c_int), ("file", ctypes.c_char_p), ("prefix", ctypes.c_char_p),
                ("windows_path", ctypes.c_char_p), ("has_index", ctypes.c_int32),
                ("index", ctypes.c_int32), ("has_group", ctypes.c_int32),
                ("group", ctypes.c_size_t)]


def test_the_c_library_resolves_and_reports(prefix, tmp_path):
    library = ctypes.CDLL(LIBRARY)
    library.tesvarov_open_path_in_prefix.argtypes = [ctypes.c_char_p, ctypes.c_char_p,
                                                     ctypes.POINTER(ctypes.c_void_p), ctypes.c_void_p]
    library.tesvarov_source_resolution.argtypes = [ctypes.c_void_p, ctypes.POINTER(Resolution)]
    library.tesvarov_close.argtypes = [ctypes.c_void_p]
    outside = tmp_path / "Game icon 2.lnk"
    shutil.copyfile(prefix / MENU / "Game/Game icon 2.lnk", outside)
    source = ctypes.c_void_p()
    status = library.tesvarov_open_path_in_prefix(bytes(outside), bytes(prefix),
                                                  ctypes.byref(source), None)
    assert status == 0
    try:
        resolution = Resolution()
        assert library.tesvarov_source_resolution(source, ctypes.byref(resolution)) == 0
        assert resolution.kind == 2  # TESVAROV_RESOLVED_LINK
        assert resolution.prefix == bytes(prefix)
        assert resolution.windows_path == b"C:\\Program Files\\Game\\Game.exe"
        assert (resolution.has_index, resolution.index) == (1, 2)
        assert (resolution.has_group, resolution.group) == (1, 2)
    finally:
        library.tesvarov_close(source)


@pytest.mark.parametrize("link, side", [("Game/Game.lnk", 32), ("Game/Game id 4.lnk", 16)])
def test_the_thumbnailer_draws_the_shortcuts_own_icon(prefix, tmp_path, link, side):
    out = tmp_path / "thumbnail.png"
    run = subprocess.run([THUMBNAILER, "-s", "32", str(prefix / MENU / link), str(out)],
                         capture_output=True, text=True, timeout=60)
    assert run.returncode == 0, run.stderr
    assert Image.open(out).size == (side, side)


def test_the_thumbnailer_names_what_a_shortcut_lacks(prefix, tmp_path):
    out = tmp_path / "thumbnail.png"
    run = subprocess.run([THUMBNAILER, "-s", "32", str(prefix / MENU / "Zero.lnk"), str(out)],
                         capture_output=True, text=True, timeout=60)
    assert run.returncode != 0 and not out.exists()
    assert "dev/zero, named by" in run.stderr and "is not a regular file" in run.stderr
