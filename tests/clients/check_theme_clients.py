#!/usr/bin/python3
"""Clients that no one here wrote read the icon themes and desktop entries
that tesvarov-extract writes.

Usage: check_theme_clients.py TESVAROV_EXTRACT FIXTURE_DIR SCRATCH_DIR

Themes are written for Wine's notepad, an .ico file of ImageMagick's with
16, 48 and 256 pixel images, one of icotool's whose image is 48x32, by
--all, a folder of three programs in a Wine prefix, and the shortcuts of a
prefix's Start Menu. Then GTK's own icon lookup
(Gtk.IconTheme, the theme folder prepended to its search path) must find
each icon at 16, 24, 32, 48, 64, 128 and 256 pixels in our files and load
it at the size asked; Pillow and ImageMagick must open every PNG written, at
the size its folder names; desktop-file-validate must pass every entry, and
each entry's Exec must start the program with wine in its prefix.
Runs with Debian's python3, which has both gi and Pillow.
"""
import json
import os
import shutil
import subprocess
import sys
from pathlib import Path

import gi
from PIL import Image

gi.require_version("Gtk", "3.0")
from gi.repository import Gio, GLib, Gtk  # noqa: E402

WINE_PROGRAMS = Path("/usr/lib/x86_64-linux-gnu/wine/x86_64-windows")
LOOKUP_SIZES = (16, 24, 32, 48, 64, 128, 256)
problems = []


def check(condition, message):
    if not condition:
        problems.append(message)


def run(*arguments):
    done = subprocess.run([str(a) for a in arguments], capture_output=True, text=True)
    check(done.returncode == 0, f"{' '.join(map(str, arguments))}: exit {done.returncode}\n"
                                f"{done.stdout}{done.stderr}")
    return done


def non_square_icon(folder):
    """A 48x32 picture in an .ico file of icotool's, stored as PNG."""
    png, ico = folder / "wide.png", folder / "wide.ico"
    run("/usr/bin/convert", "-size", "48x32", "xc:#2080ff", "-alpha", "set", "-depth", "8",
        f"PNG32:{png}")
    run("icotool", "-c", "-o", ico, "-r", png)
    return ico


def gtk_lookup(themes, name):
    """The file and loaded size GTK gives for each size asked."""
    theme = Gtk.IconTheme()
    theme.prepend_search_path(str(themes))
    found = {}
    for size in LOOKUP_SIZES:
        info = theme.lookup_icon(name, size, 0)
        if info is None:
            found[size] = (None, None)
            continue
        pixbuf = info.load_icon()
        found[size] = (info.get_filename(), (pixbuf.get_width(), pixbuf.get_height()))
    return found


def check_theme(themes, name, largest):
    hicolor = themes / "hicolor"
    for size, (filename, loaded) in gtk_lookup(themes, name).items():
        expected = hicolor / f"{size}x{size}" / "apps" / f"{name}.png"
        if size > largest:
            # Nothing is drawn up: GTK finds the largest and scales it itself.
            check(filename == str(hicolor / f"{largest}x{largest}" / "apps" / f"{name}.png"),
                  f"GTK found {filename} for {name} at {size}")
            continue
        check(filename == str(expected), f"GTK found {filename} for {name} at {size}, "
                                         f"not {expected}")
        check(loaded == (size, size), f"GTK loaded {name} at {size} as {loaded}")
        print(f"GTK {name} {size}: {filename} loaded {loaded[0]}x{loaded[1]}" if loaded
              else f"GTK {name} {size}: not found")


def check_pngs(themes):
    count = 0
    for png in sorted(themes.glob("hicolor/*/apps/*.png")):
        side = int(png.parent.parent.name.split("x")[0])
        with Image.open(png) as image:
            image.load()
            check(image.size == (side, side) and image.mode == "RGBA",
                  f"Pillow reads {png} as {image.size} {image.mode}")
        shown = run("/usr/bin/identify", "-format", "%w %h %m", png).stdout
        check(shown == f"{side} {side} PNG", f"ImageMagick reads {png} as {shown}")
        count += 1
    return count


def own_name(extract, program):
    """The name the listing gives from the version resource (held to Wine's
    own VerQueryValueW elsewhere), else the file's name."""
    listed = json.loads(run(extract, "--list", "--json", program).stdout or "{}")
    version = listed.get("version") or {}
    return version.get("name") or program.stem


def check_entry(entry, program, prefix, icon, name):
    run("desktop-file-validate", entry)
    # GIO reads the entry as a launcher does: its key file with the string
    # escapes undone, then the Exec line split by GLib's shell rules; the
    # launch itself turns %% into %.
    info = Gio.DesktopAppInfo.new_from_filename(str(entry))
    check(info is not None, f"GIO does not read {entry}")
    if info is None:
        return
    check(info.get_string("Icon") == icon, f"{entry}: Icon={info.get_string('Icon')}")
    check(info.get_name() == name, f"{entry}: Name={info.get_name()}, not {name}")
    check(info.get_startup_wm_class() == program.name.lower(),
          f"{entry}: StartupWMClass={info.get_startup_wm_class()}")
    words = [word.replace("%%", "%") for word in GLib.shell_parse_argv(info.get_commandline())[1]]
    expected = (["env", f"WINEPREFIX={prefix}"] if prefix else []) + \
        ["wine", "start", "/unix", str(program)]
    check(words == expected, f"{entry}: Exec gives {words}, not {expected}")


def check_start_menu(extract, fixtures, scratch):
    """--all over a prefix: one icon and one entry for each shortcut of its
    Start Menu, the entry starting the shortcut itself as Wine's menus do."""
    links = fixtures / "links" / "prefix"
    if not links.is_dir():
        print("the links' prefix is made in native build trees only: its Start Menu is "
              "checked there")
        return
    prefix = scratch / "links-prefix"
    shutil.copytree(links, prefix, symlinks=True)
    game = prefix / "drive_c" / "Program Files" / "Game"
    shutil.copyfile(fixtures / "module" / "three-groups-x64.dll", game / "Game.exe")
    shutil.copyfile(fixtures / "ico" / "rgba32.ico", game / "Tool.ico")
    shutil.copyfile(fixtures / "ico" / "palette4.ico", game / "Café" / "Café.ico")
    themes, entries = scratch / "start-menu-icons", scratch / "start-menu-applications"
    # The prefix's own broken shortcuts (a missing target, a chain, a
    # device) fail, each with its cause, and the others are written.
    done = subprocess.run([str(extract), "--all", "--theme", str(themes), "--desktop-entry",
                           str(entries), str(prefix)], capture_output=True, text=True)
    check(done.returncode == 1 and "Missing.lnk" in done.stderr and "Zero.lnk" in done.stderr,
          f"--all over the links' prefix: exit {done.returncode}\n{done.stderr}")
    menu = prefix / "drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
    # Game.lnk shows group 1 of Game.exe (48 px); Tool.lnk, in the user's
    # own Start Menu, an .ico file of 48, 32 and 16 px.
    for link, name, largest, window_class in (
            (menu / "Game" / "Game.lnk", "game", 48, "game.exe"),
            (prefix / "drive_c/users/root/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
             / "Tool.lnk", "tool", 48, None)):
        check_theme(themes, name, largest)
        entry = entries / f"{name}.desktop"
        run("desktop-file-validate", entry)
        info = Gio.DesktopAppInfo.new_from_filename(str(entry))
        check(info is not None, f"GIO does not read {entry}")
        if info is None:
            continue
        check(info.get_startup_wm_class() == window_class,
              f"{entry}: StartupWMClass={info.get_startup_wm_class()}")
        words = GLib.shell_parse_argv(info.get_commandline())[1]
        expected = ["env", f"WINEPREFIX={prefix}", "wine", "start", "/unix", str(link)]
        check(words == expected, f"{entry}: Exec gives {words}, not {expected}")
    check_pngs(themes)


def main():
    extract, fixtures, scratch = (Path(argument).resolve() for argument in sys.argv[1:4])
    shutil.rmtree(scratch, ignore_errors=True)
    scratch.mkdir(parents=True)
    themes, entries = scratch / "icons", scratch / "applications"

    sources = [(WINE_PROGRAMS / "notepad.exe", "notepad", 256),
               (fixtures / "ico" / "modern-im.ico", "modern-im", 256),
               (non_square_icon(scratch), "wide", 48)]
    for source, name, largest in sources:
        arguments = [extract, "--theme", themes, source]
        if source.suffix == ".exe":
            arguments[3:3] = ["--desktop-entry", entries]
        run(*arguments)
        check_theme(themes, name, largest)
    check_entry(entries / "notepad.desktop", WINE_PROGRAMS / "notepad.exe", None, "notepad",
                own_name(extract, WINE_PROGRAMS / "notepad.exe"))

    # A prefix of three programs, one with a name to quote, by --all.
    prefix = scratch / "My Games $1"
    folder = prefix / "drive_c" / "Program Files" / "100% Tools"
    folder.mkdir(parents=True)
    programs = {"regedit.exe": "regedit", "winemine.exe": "winemine",
                "Wine Help.exe": "wine-help"}
    for program in programs:
        shutil.copy(WINE_PROGRAMS / program.lower().replace("wine help", "winhlp32"),
                    folder / program)
    (folder / "readme.txt").write_text("not a program")
    # A folder is walked for its programs; a prefix itself would be read
    # through its Start Menu, as below.
    run(extract, "--all", "--theme", themes, "--desktop-entry", entries, prefix / "drive_c")
    for program, name in programs.items():
        check_theme(themes, name, 256)
        check_entry(entries / f"{name}.desktop", folder / program, prefix, name,
                    own_name(extract, folder / program))
    check_start_menu(extract, fixtures, scratch)

    written = check_pngs(themes)
    print(f"Pillow and ImageMagick read {written} PNG files; "
          f"desktop-file-validate passed {len(list(entries.glob('*.desktop')))} entries")
    for problem in problems:
        print("PROBLEM:", problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
