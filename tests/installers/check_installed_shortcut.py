#!/usr/bin/env python3
"""Installs icons.msi with Wine's msiexec into a prefix of its own and checks
what the installation left: the Start Menu shortcut, its icon location as
liblnk's lnkinfo reads it, and the icon file the installer wrote there,
which must hold the bytes of the Icon table's row (as msitools' msiinfo
extracts it, and as wixl was given it).

The prefix is made once per build tree and reused; the product is removed
before each installation, so every run installs afresh.

Usage: check_installed_shortcut.py PREFIX FIXTURE-DIR TESVAROV-EXTRACT

Further checks of the installed shortcut are functions of an `Installed` in
CHECKS, each returning a list of problems."""
import dataclasses
import fcntl
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

SHORTCUT = "Tesvarov Fixture.lnk"
ROW = "module.exe"  # the Icon table's row the shortcut names


@dataclasses.dataclass
class Installed:
    prefix: Path
    link: Path            # the .lnk file in the prefix
    icon_location: str    # as lnkinfo reads it, a Windows path
    icon_index: int
    icon_file: Path       # the icon location in the prefix
    row_bytes: bytes      # the Icon table's row, extracted by msiinfo
    given_bytes: bytes    # the file wixl was given for the row
    msi: Path             # the installer
    extract: Path         # our command


def wine_loader():
    for loader in ("/usr/lib/wine/wine64", shutil.which("wine64"), shutil.which("wine")):
        if loader and os.access(loader, os.X_OK):
            return loader
    sys.exit("no Wine loader; run tools/install-deps")


def wine_environment(prefix):
    environment = dict(os.environ)
    # winemenubuilder would turn the shortcut into a desktop entry in the
    # user's own menus; the .lnk is what is checked.
    environment.update(WINEPREFIX=str(prefix), WINEARCH="win64", WINEDEBUG="-all",
                       WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
    return environment


def wine(prefix, *arguments):
    return subprocess.run([wine_loader(), *arguments], env=wine_environment(prefix),
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300)


def make_prefix_once(prefix):
    prefix.parent.mkdir(parents=True, exist_ok=True)
    with open(f"{prefix}.lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not (prefix / ".tesvarov-ready").exists():
            wine(prefix, "wineboot", "--init")
            subprocess.run(["wineserver", "-w"], env=wine_environment(prefix), check=False)
            (prefix / ".tesvarov-ready").touch()


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def in_prefix(prefix, location):
    """A C: path of the prefix, found as Windows finds it: without regard to
    the case of its letters."""
    drive, _, rest = location.partition(":")
    if drive.upper() != "C":
        return None
    here = prefix / "drive_c"
    for part in filter(None, rest.split("\\")):
        match = [entry for entry in os.listdir(here) if entry.lower() == part.lower()]
        if not match:
            return None
        here = here / match[0]
    return here


def lnkinfo_fields(link):
    said = subprocess.run(["lnkinfo", str(link)], stdout=subprocess.PIPE, text=True,
                          check=True).stdout
    fields = {}
    for line in said.splitlines():
        name, colon, value = line.strip().partition(":")
        if colon:
            fields.setdefault(name.strip(), value.strip())
    return fields


def find_links(prefix):
    return sorted(prefix.glob(f"drive_c/**/Start Menu/Programs/{SHORTCUT}"))


def install(prefix, fixtures, extract):
    msi = fixtures / "icons.msi"
    # A product left by an earlier run goes first (1605: it was not there).
    wine(prefix, "msiexec", "/x", windows_path(msi), "/qn")
    if find_links(prefix):
        sys.exit(f"the shortcut of an earlier run is still there after removal: {find_links(prefix)}")
    done = wine(prefix, "msiexec", "/i", windows_path(msi), "/qn")
    subprocess.run(["wineserver", "-w"], env=wine_environment(prefix), check=False)
    if done.returncode != 0:
        sys.exit(f"msiexec /i ended with {done.returncode}: {done.stdout.decode(errors='replace')}")
    links = find_links(prefix)
    if len(links) != 1:
        sys.exit(f"expected one Start Menu shortcut {SHORTCUT}, found {links}")
    fields = lnkinfo_fields(links[0])
    location = fields.get("Icon location", "")
    with tempfile.TemporaryDirectory() as work:
        subprocess.run(["msiinfo", "extract", str(msi), f"Icon.{ROW}"], check=True,
                       stdout=open(Path(work) / "row", "wb"))
        row_bytes = (Path(work) / "row").read_bytes()
    return Installed(prefix=prefix, link=links[0], icon_location=location,
                     icon_index=int(fields.get("Icon index", "-1")),
                     icon_file=in_prefix(prefix, location) if location else None,
                     row_bytes=row_bytes, given_bytes=(fixtures / ROW).read_bytes(),
                     msi=msi, extract=extract)


def check_icon_location(installed):
    problems = []
    if not installed.icon_location.lower().endswith("\\" + ROW):
        problems.append(f"the icon location {installed.icon_location!r} does not name the row {ROW}")
    if installed.icon_index != 0:
        problems.append(f"the icon index is {installed.icon_index}, not 0")
    return problems


def check_icon_file_is_the_row(installed):
    if installed.icon_file is None or not installed.icon_file.is_file():
        return [f"no file at the icon location {installed.icon_location!r}"]
    problems = []
    written = installed.icon_file.read_bytes()
    if written != installed.row_bytes:
        problems.append(f"{installed.icon_file} ({len(written)} bytes) differs from the row "
                        f"({len(installed.row_bytes)} bytes)")
    if installed.row_bytes != installed.given_bytes:
        problems.append("the row's bytes differ from the file wixl was given")
    return problems


def check_link_gives_the_rows_icon(installed):
    """Our resolution of the installed link gives the icon of the row it
    names, as our command reads the row in the installer."""
    with tempfile.TemporaryDirectory() as work:
        through_link, from_row = Path(work) / "link.ico", Path(work) / "row.ico"
        for arguments in ([installed.link, through_link],
                          [installed.msi, from_row, "--name", ROW]):
            done = subprocess.run([installed.extract, *map(str, arguments)],
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            if done.returncode != 0:
                return [f"tesvarov-extract {' '.join(map(str, arguments))}: {done.stdout.strip()}"]
        if through_link.read_bytes() != from_row.read_bytes():
            return [f"the link's icon ({through_link.stat().st_size} bytes) differs from the "
                    f"row's ({from_row.stat().st_size} bytes)"]
    return []


CHECKS = [check_icon_location, check_icon_file_is_the_row, check_link_gives_the_rows_icon]


def main():
    prefix, fixtures = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    extract = Path(sys.argv[3]).resolve()
    make_prefix_once(prefix)
    installed = install(prefix, fixtures, extract)
    print(f"shortcut {installed.link.relative_to(prefix)}: icon {installed.icon_location},"
          f" index {installed.icon_index}")
    problems = [problem for check in CHECKS for problem in check(installed)]
    for problem in problems:
        print(problem)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
