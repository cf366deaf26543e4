#!/usr/bin/python3
"""The Debian package as cpack makes it from a build tree: what it holds,
what it depends on, that its commands run once unpacked into a scratch root,
and that lintian finds no error in it.

Usage: check_package.py BUILD_DIR SCRATCH_DIR"""
import shutil
import subprocess
import sys
from pathlib import Path

EXPECTED_FILES = {
    "./usr/bin/tesvarov-extract",
    "./usr/bin/tesvarov-thumbnailer",
    "./usr/share/thumbnailers/tesvarov.thumbnailer",
    "./usr/share/man/man1/tesvarov-extract.1.gz",
    "./usr/share/man/man1/tesvarov-thumbnailer.1.gz",
    "./usr/share/bash-completion/completions/tesvarov-extract",
    "./usr/share/doc/tesvarov/copyright",
    "./usr/share/doc/tesvarov/changelog.gz",
}
# Libraries the commands link, each of which must be a declared dependency.
EXPECTED_DEPENDENCIES = {"libc6", "libspng0", "libseccomp2"}


def main():
    build, scratch = Path(sys.argv[1]), Path(sys.argv[2])
    shutil.rmtree(scratch, ignore_errors=True)
    scratch.mkdir(parents=True)
    subprocess.run(["cpack", "-G", "DEB", "-B", str(scratch)], cwd=build, check=True,
                   stdout=subprocess.DEVNULL)
    packages = list(scratch.glob("*.deb"))
    if [p.name for p in packages] != ["tesvarov_1.0_amd64.deb"]:
        print(f"packages made: {[p.name for p in packages]}")
        return 1
    package = str(packages[0])
    problems = []

    listing = subprocess.run(["dpkg-deb", "-c", package], capture_output=True, text=True,
                             check=True).stdout
    files = {line.split()[-1] for line in listing.splitlines() if not line.startswith("d")}
    if files != EXPECTED_FILES:
        problems.append(f"files {sorted(files)}, wanted {sorted(EXPECTED_FILES)}")

    depends = subprocess.run(["dpkg-deb", "-f", package, "Depends"], capture_output=True,
                             text=True, check=True).stdout
    declared = {part.strip().split(" ")[0] for part in depends.split(",") if part.strip()}
    if not EXPECTED_DEPENDENCIES <= declared:
        problems.append(f"depends on {sorted(declared)}, wanted {sorted(EXPECTED_DEPENDENCIES)}")
    if "libx11" in depends.lower():
        problems.append("depends on libX11, which the clipboard loads only when used")
    recommends = subprocess.run(["dpkg-deb", "-f", package, "Recommends"], capture_output=True,
                                text=True, check=True).stdout
    if "libx11-6" not in recommends:
        problems.append(f"recommends {recommends.strip()!r}, wanted libx11-6 for the clipboard")

    root = scratch / "root"
    subprocess.run(["dpkg-deb", "-x", package, str(root)], check=True)
    for command in ("tesvarov-extract", "tesvarov-thumbnailer"):
        run = subprocess.run([str(root / "usr/bin" / command), "--version"], capture_output=True,
                             text=True)
        if run.returncode != 0 or "1.0" not in run.stdout:
            problems.append(f"{command} --version: {run.returncode} {run.stdout!r}")
    entry = (root / "usr/share/thumbnailers/tesvarov.thumbnailer").read_text()
    if "TryExec=/usr/bin/tesvarov-thumbnailer\n" not in entry or \
            "Exec=/usr/bin/tesvarov-thumbnailer -s %s %i %o\n" not in entry:
        problems.append(f"the thumbnailer entry does not name the installed command: {entry!r}")
    for page in ("tesvarov-extract", "tesvarov-thumbnailer"):
        shown = subprocess.run(["man", "--warnings", "-l",
                                str(root / f"usr/share/man/man1/{page}.1.gz")],
                               capture_output=True, text=True)
        if shown.returncode != 0 or shown.stderr.strip() or page.upper() not in shown.stdout:
            problems.append(f"man page {page}: {shown.stderr.strip()!r}")

    lintian = subprocess.run(["lintian", "--no-tag-display-limit", package], capture_output=True,
                             text=True)
    errors = [line for line in lintian.stdout.splitlines() if line.startswith("E:")]
    if errors or lintian.returncode != 0:
        problems.append(f"lintian: {lintian.returncode} {errors}")

    for problem in problems:
        print(problem)
    if not problems:
        print(f"package: ok ({len(files)} files, depends on {depends.strip()}; "
              f"lintian: {len(lintian.stdout.splitlines())} tags, no errors)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
