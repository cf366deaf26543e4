#!/usr/bin/python3
"""The C library as a client gets it: `cmake --install` of the build tree's
library and development components into a scratch prefix, a C program
compiled and linked against that copy with nothing but
`pkg-config --cflags --libs tesvarov`, and the program run on a module: the
.ico it writes of the first group is byte for byte what the engine's own
command writes.

Usage: check_installed_copy.py BUILD_DIR SCRATCH_DIR C_PROGRAM TESVAROV_EXTRACT SOURCE"""
import filecmp
import os
import shutil
import subprocess
import sys
from pathlib import Path


def run(command, env=None):
    result = subprocess.run(command, capture_output=True, text=True,
                            env=None if env is None else {**os.environ, **env})
    if result.returncode != 0:
        sys.exit(f"{' '.join(map(str, command))} failed ({result.returncode}):\n"
                 f"{result.stdout}{result.stderr}")
    return result.stdout


def main():
    build, scratch, program_source, extract, source = map(Path, sys.argv[1:6])
    shutil.rmtree(scratch, ignore_errors=True)
    prefix = scratch / "prefix"
    for component in ("library", "development"):
        run(["cmake", "--install", build, "--prefix", prefix, "--component", component])

    # The library with its SONAME link, the development link, the header and
    # the .pc file, wherever the tree's library folder is.
    found = sorted(str(path.relative_to(prefix)) for path in prefix.rglob("*")
                   if path.is_file() or path.is_symlink())
    pc_files = list(prefix.rglob("pkgconfig/tesvarov.pc"))
    if len(pc_files) != 1:
        sys.exit(f"no single tesvarov.pc among the installed files: {found}")
    libdir = pc_files[0].parent.parent
    lib = libdir.relative_to(prefix)
    expected = sorted(["include/tesvarov/tesvarov.h", f"{lib}/libtesvarov.so",
                       f"{lib}/libtesvarov.so.1", f"{lib}/libtesvarov.so.1.1.0",
                       f"{lib}/pkgconfig/tesvarov.pc"])
    if found != expected:
        sys.exit(f"installed {found}, expected {expected}")
    if os.readlink(libdir / "libtesvarov.so") != "libtesvarov.so.1":
        sys.exit("libtesvarov.so does not link to the SONAME")

    # Nothing but pkg-config's flags, from the installed copy's .pc alone.
    env = {"PKG_CONFIG_PATH": str(libdir / "pkgconfig"), "PKG_CONFIG_LIBDIR": ""}
    flags = run(["pkg-config", "--cflags", "--libs", "tesvarov"], env=env).split()
    if f"-I{prefix}/include" not in flags or "-ltesvarov" not in flags:
        sys.exit(f"pkg-config gives {flags}")
    work = scratch / "client"
    work.mkdir(parents=True)
    shutil.copy(program_source, work / "client.c")
    program = work / "client"
    run(["cc", "-std=c99", "-pedantic-errors", "-Wall", "-Wextra", "-Werror",
         str(work / "client.c"), "-o", str(program), *flags])
    needed = run(["readelf", "-d", str(program)])
    if "[libtesvarov.so.1]" not in needed:
        sys.exit(f"the program does not need libtesvarov.so.1:\n{needed}")

    # The installed library is found through LD_LIBRARY_PATH alone: the build
    # tree's copy is on no path the loader searches.
    ours = work / "client.ico"
    output = run([str(program), str(source), str(ours)], env={"LD_LIBRARY_PATH": str(libdir)})
    if "c_program: all checks passed" not in output:
        sys.exit(f"the program did not pass its checks:\n{output}")
    engines = work / "engine.ico"
    run([str(extract), str(source), str(engines)])
    if not filecmp.cmp(ours, engines, shallow=False):
        sys.exit(f"{ours} differs from the engine's {engines}")
    print(f"installed {len(found)} files; client built with {' '.join(flags)}; "
          f"its .ico ({ours.stat().st_size} bytes) equals tesvarov-extract's")


main()
