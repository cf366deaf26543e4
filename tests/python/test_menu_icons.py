"""Menu icons from Python: a group into an icon theme at every size, and a
desktop entry, as a launcher does its whole icon step (docs/menu-icons.md
shows the three lines that test_launchers_three_lines runs)."""
import os
import subprocess
from pathlib import Path

import pytest
from PIL import Image

import tesvarov
from fixture_paths import ICONS, WINE_FOLDERS

NOTEPAD = WINE_FOLDERS[0] / "notepad.exe"
STANDARD = [16, 22, 24, 32, 48, 64, 96, 128, 256]


def sizes_in(theme, name):
    return sorted(int(png.parent.parent.name.split("x")[0])
                  for png in Path(theme).glob(f"hicolor/*/apps/{name}.png"))


def test_launchers_three_lines(tmp_path):
    icons, applications = tmp_path / "icons", tmp_path / "applications"
    applications.mkdir()
    program = str(NOTEPAD)
    # The step as docs/menu-icons.md shows it.
    with tesvarov.open(program) as source:
        name = tesvarov.icon_name_of(program)
        source.write_theme(icons, icon_name=name)
    tesvarov.write_desktop_entry(applications / f"{name}.desktop", program, name, name="Notepad")

    assert name == "notepad"
    assert sizes_in(icons, "notepad") == STANDARD
    for size in STANDARD:
        with Image.open(icons / "hicolor" / f"{size}x{size}" / "apps" / "notepad.png") as png:
            assert png.size == (size, size) and png.mode == "RGBA"
    entry = applications / "notepad.desktop"
    subprocess.run(["desktop-file-validate", str(entry)], check=True)
    lines = entry.read_text().splitlines()
    assert "Name=Notepad" in lines and "Icon=notepad" in lines
    assert f"Exec=wine start /unix {program}" in lines


def test_sizes_and_names():
    cases = [  # source, icon_name given, name used, sizes written
        (ICONS / "rgba32.ico", None, "rgba32", [16, 22, 24, 32, 48]),
        (ICONS / "modern-im.ico", "org.example.Modern", "org.example.Modern", STANDARD),
        (ICONS / "palette4.ico", None, "palette4", [16, 22, 24, 32]),
    ]
    for source, given, name, sizes in cases:
        theme = Path(os.environ["TESVAROV_TEST_OUTPUT_DIR"]) / "python" / "theme"
        with tesvarov.open(source) as opened:
            assert opened.write_theme(theme, icon_name=given) == len(sizes)
        assert sizes_in(theme, name) == sizes, source


def test_entry_in_a_prefix_quotes_what_it_must(tmp_path):
    prefix = tmp_path / "Games 100%"
    program = prefix / "drive_c" / "My $Game" / "Game.EXE"
    entry = tmp_path / "game.desktop"
    tesvarov.write_desktop_entry(entry, program, "game")
    subprocess.run(["desktop-file-validate", str(entry)], check=True)
    lines = entry.read_text().splitlines()
    assert f'Exec=env "WINEPREFIX={tmp_path}/Games 100%%" wine start /unix ' \
           f'"{tmp_path}/Games 100%%/drive_c/My \\\\$Game/Game.EXE"' in lines
    assert "StartupWMClass=game.exe" in lines and "Name=Game" in lines


def test_failures_name_their_cause(tmp_path):
    blocked = tmp_path / "file"
    blocked.write_text("not a folder")
    with tesvarov.open(NOTEPAD) as source:
        with pytest.raises(tesvarov.InvalidArgument):
            source.write_theme(tmp_path, icon_name="two words")
        with pytest.raises(tesvarov.InvalidArgument):
            source.write_theme(tmp_path, group=5)
        with pytest.raises(OSError) as raised:
            source.write_theme(blocked / "icons")
        assert raised.value.filename == str(blocked / "icons")
    with pytest.raises(tesvarov.InvalidArgument):
        tesvarov.write_desktop_entry(tmp_path / "x.desktop", "relative/app.exe", "x")
    with pytest.raises(tesvarov.InvalidArgument):
        tesvarov.write_desktop_entry(tmp_path / "x.desktop", "/opt/app.exe", "x", name="a\nb")
    assert not (tmp_path / "x.desktop").exists()
