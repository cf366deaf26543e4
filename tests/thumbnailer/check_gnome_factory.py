"""GNOME's thumbnail factory (libgnome-desktop) makes thumbnails of Windows
programs and installers through our installed entry: the entry is found through
XDG_DATA_DIRS, and the factory runs the command inside bubblewrap, where
only /usr and the input are visible, so the command is installed below
/usr for the test (and removed afterwards). What the factory hands back must
be exactly the thumbnailer's own PNG.
Usage: check_gnome_factory.py BUILD_DIR FIXTURES SCRATCH"""
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from PIL import Image

SKIP = 77
build, fixtures, scratch = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])

FACTORY = r'''
import sys, gi
gi.require_version("GnomeDesktop", "3.0")
from gi.repository import GnomeDesktop, Gio
factory = GnomeDesktop.DesktopThumbnailFactory.new(GnomeDesktop.DesktopThumbnailSize.NORMAL)
for path in sys.argv[1:]:
    file = Gio.File.new_for_path(path)
    info = file.query_info("standard::content-type,time::modified", 0, None)
    mime, mtime = info.get_content_type(), info.get_attribute_uint64("time::modified")
    uri = file.get_uri()
    if not factory.can_thumbnail(uri, mime, mtime):
        print(f"{path}\tcannot\t{mime}")
        continue
    pixbuf = factory.generate_thumbnail(uri, mime, None)
    if pixbuf is None:
        print(f"{path}\tnone\t{mime}")
        continue
    out = path + ".gnome.png"
    pixbuf.savev(out, "png", [], [])
    print(f"{path}\t{out}\t{mime}")
'''

if not os.access("/usr/lib", os.W_OK) or not shutil.which("bwrap"):
    print("skipped: needs to write below /usr/lib and bubblewrap")
    sys.exit(SKIP)

shutil.rmtree(scratch, ignore_errors=True)
scratch.mkdir(parents=True)
prefix = Path(tempfile.mkdtemp(prefix="tesvarov-test-", dir="/usr/lib"))
problems = []
try:
    subprocess.run(["cmake", "--install", build, "--prefix", str(prefix), "--component",
                    "thumbnailer"], check=True, capture_output=True)
    inputs = {
        "program.exe": "module/one-group-x64.dll",
        "library.dll": "module/png-group-x64.dll",
        "icons.icl": "module/library.icl",
        "download": "module/one-group-x86.exe",
        "setup.msi": "installer/icons.msi",
    }
    for name, source in inputs.items():
        shutil.copyfile(fixtures / source, scratch / name)
    home = scratch / "home"
    home.mkdir()
    env = {**os.environ, "HOME": str(home), "XDG_CACHE_HOME": str(home / "cache"),
           "XDG_DATA_HOME": str(home / "data"),
           "XDG_DATA_DIRS": f"{prefix}/share:/usr/share"}
    # strace shows how the factory started our command.
    trace = scratch / "exec.trace"
    result = subprocess.run(["strace", "-f", "-qq", "-e", "trace=execve", "-s", "300", "-o",
                             str(trace), "/usr/bin/python3", "-c", FACTORY,
                             *[str(scratch / name) for name in inputs]],
                            env=env, capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        problems.append(f"factory script failed: {result.stderr.strip()}")
    command = f"{prefix}/bin/tesvarov-thumbnailer"
    executions = trace.read_text().splitlines() if trace.exists() else []
    bwrapped = [line for line in executions
                if '"bwrap"' in line and command in line and line.endswith("= 0")]
    if len(bwrapped) < len(inputs):
        problems.append(f"{len(bwrapped)} runs of our command through bwrap, expected "
                        f"{len(inputs)}")
    for line in result.stdout.splitlines():
        path, outcome, mime = line.split("\t")
        if not outcome.endswith(".png"):
            problems.append(f"{path} ({mime}): {outcome}")
            continue
        ours = Path(path + ".ours.png")
        subprocess.run([command, "-s", "128", path, str(ours)], check=True)
        with Image.open(outcome) as theirs, Image.open(ours) as mine:
            if (theirs.size != mine.size
                    or list(theirs.convert("RGBA").getdata()) != list(mine.convert("RGBA").getdata())):
                problems.append(f"{path}: the factory's thumbnail {theirs.size} is not ours "
                                f"{mine.size}")
            else:
                print(f"{Path(path).name} ({mime}): {theirs.size[0]}x{theirs.size[1]} through bwrap")
    if len(result.stdout.splitlines()) != len(inputs):
        problems.append(f"the factory answered for {len(result.stdout.splitlines())} files")
finally:
    shutil.rmtree(prefix, ignore_errors=True)

for problem in problems:
    print("FAIL", problem)
sys.exit(1 if problems else 0)
