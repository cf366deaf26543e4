#!/usr/bin/python3
"""The four Debian packages as cpack makes them from a build tree: what each
holds and depends on, the library's shlibs, symbols and trigger, that a
program built against the unpacked packages gets its dependency from them,
that the commands, the C library through pkg-config and the Python module
work once unpacked into a scratch root, and that lintian finds no error in
any of them.

Usage: check_package.py BUILD_DIR SCRATCH_DIR LIBDIR ICON_SOURCE
  LIBDIR       the library folder below the prefix (CMAKE_INSTALL_LIBDIR)
  ICON_SOURCE  a module with icons, which the library and the module read"""
import os
import re
import shutil
import subprocess
import sys
import textwrap
from pathlib import Path

VERSION = "1.1"
# Whoever publishes the packages names themselves; the test does so too.
MAINTAINER = "Tesvarov package test <tesvarov-package-test@example.org>"
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def run(command, env=None, **options):
    return subprocess.run(command, capture_output=True, text=True,
                          env=None if env is None else {**os.environ, **env}, **options)


def documents(package):
    return {f"./usr/share/doc/{package}/copyright", f"./usr/share/doc/{package}/changelog.gz"}


def expected_packages(libdir, python_module):
    """Each package: its files (symbolic links as 'link -> target'), the
    dependencies it must declare, those it must not, and its section."""
    lib = f"./usr/{libdir}"
    dist = "./usr/lib/python3/dist-packages"
    return {
        "libtesvarov1": {
            "files": {f"{lib}/libtesvarov.so.1.1.0",
                      f"{lib}/libtesvarov.so.1 -> libtesvarov.so.1.1.0"} | documents("libtesvarov1"),
            "depends": {"libc6", "libspng0"},
            "section": "libs",
        },
        "libtesvarov-dev": {
            "files": {"./usr/include/tesvarov/tesvarov.h", f"{lib}/pkgconfig/tesvarov.pc",
                      f"{lib}/libtesvarov.so -> libtesvarov.so.1"} | documents("libtesvarov-dev"),
            "depends": {f"libtesvarov1 (= {VERSION})"},
            "section": "libdevel",
        },
        "python3-tesvarov": {
            "files": {f"{dist}/{python_module}", f"{dist}/tesvarov/__init__.py",
                      f"{dist}/tesvarov/__init__.pyi", f"{dist}/tesvarov/py.typed",
                      f"{dist}/tesvarov-1.1.0.dist-info/METADATA",
                      f"{dist}/tesvarov-1.1.0.dist-info/top_level.txt"}
                     | documents("python3-tesvarov"),
            "depends": {f"libtesvarov1 (>= {VERSION})", "libc6"} | python_versions(python_module),
            "section": "python",
        },
        "tesvarov": {
            "files": {"./usr/bin/tesvarov-extract", "./usr/bin/tesvarov-thumbnailer",
                      "./usr/share/thumbnailers/tesvarov.thumbnailer",
                      "./usr/share/man/man1/tesvarov-extract.1.gz",
                      "./usr/share/man/man1/tesvarov-thumbnailer.1.gz",
                      "./usr/share/bash-completion/completions/tesvarov-extract"}
                     | documents("tesvarov"),
            # The clipboard loads libX11 only when it is used: recommended.
            "depends": {"libc6", "libspng0", "libseccomp2"},
            "not depends": {"libx11-6", "libtesvarov1"},
            "recommends": "libx11-6",
            "section": "graphics",
        },
    }


def python_versions(module):
    """The module is built for one Python: it needs that version and no later."""
    found = re.search(r"\.cpython-(\d)(\d+)-", module)
    if not found:
        return {f"a Python version in {module}"}
    major, minor = found.group(1), int(found.group(2))
    return {f"python3 (>= {major}.{minor}~)", f"python3 (<< {major}.{minor + 1})"}


def listing(package):
    files = set()
    for line in run(["dpkg-deb", "-c", package], check=True).stdout.splitlines():
        if line.startswith("d"):
            continue
        files.add(" ".join(line.split()[5:]))
    return files


def field(package, name):
    return run(["dpkg-deb", "-f", package, name], check=True).stdout.strip()


def relations(text):
    return {part.strip() for part in text.split(",") if part.strip()}


def check_contents(debs, expected):
    problems = []
    for name, want in expected.items():
        deb = debs[name]
        files = listing(deb)
        if files != want["files"]:
            problems.append(f"{name}: holds {sorted(files - want['files'])} it should not, "
                            f"lacks {sorted(want['files'] - files)}")
        declared = relations(field(deb, "Depends"))
        declared_names = {relation.split(" ")[0] for relation in declared}
        for dependency in want["depends"]:
            if dependency not in declared and dependency not in declared_names:
                problems.append(f"{name}: depends on {sorted(declared)}, not on {dependency}")
        for dependency in want.get("not depends", ()):
            if dependency in declared_names:
                problems.append(f"{name}: depends on {dependency}")
        if want.get("recommends", "") != field(deb, "Recommends"):
            problems.append(f"{name}: recommends {field(deb, 'Recommends')!r}")
        if field(deb, "Section") != want["section"]:
            problems.append(f"{name}: section {field(deb, 'Section')}, wanted {want['section']}")
        if field(deb, "Maintainer") != MAINTAINER:
            problems.append(f"{name}: maintainer {field(deb, 'Maintainer')!r}")
    return problems


def exported_symbols(library_root, library):
    """What the library exports, named as dpkg-gensymbols names it
    (name@version)."""
    generated = run(["dpkg-gensymbols", "-plibtesvarov1", f"-v{VERSION}", f"-P{library_root}",
                     f"-e{library}", "-O"], check=True).stdout
    return {line.split()[0] for line in generated.splitlines() if line.startswith(" ")}


def check_library_control(library_root, library):
    """shlibs and symbols name libtesvarov1 for whatever links the library,
    the symbols file lists exactly what it exports, and dpkg's ldconfig
    trigger refreshes the loader's cache."""
    problems = []
    control = library_root / "DEBIAN"
    shlibs = (control / "shlibs").read_text()
    if shlibs != f"libtesvarov 1 libtesvarov1 (>= {VERSION})\n":
        problems.append(f"libtesvarov1 shlibs: {shlibs!r}")
    listed = {line.split()[0] for line in (control / "symbols").read_text().splitlines()
              if line.startswith(" ")}
    exported = exported_symbols(library_root, library)
    if listed != exported:
        problems.append(f"libtesvarov1 symbols: lists {sorted(listed - exported)} it does not "
                        f"export, lacks {sorted(exported - listed)}")
    if (control / "triggers").read_text().split() != ["activate-noawait", "ldconfig"]:
        problems.append(f"libtesvarov1 triggers: {(control / 'triggers').read_text()!r}")
    return problems


def check_dependants_get_dependency(scratch, library_root, libdir, python_module):
    """dpkg-shlibdeps, as it runs when a package that links the library is
    made, reads the unpacked libtesvarov1's control files."""
    work = scratch / "dependant"
    (work / "debian").mkdir(parents=True)
    (work / "debian/control").write_text("")
    module = scratch / "root/usr/lib/python3/dist-packages" / python_module
    found = run(["dpkg-shlibdeps", "-O", f"-l{library_root}/usr/{libdir}", str(module)], cwd=work)
    if f"libtesvarov1 (>= {VERSION})" not in found.stdout:
        return [f"dpkg-shlibdeps over a dependant: {found.stdout.strip()!r} {found.stderr.strip()!r}"]
    return []


def check_commands(root):
    problems = []
    for command in ("tesvarov-extract", "tesvarov-thumbnailer"):
        ran = run([str(root / "usr/bin" / command), "--version"])
        if ran.returncode != 0 or VERSION not in ran.stdout:
            problems.append(f"{command} --version: {ran.returncode} {ran.stdout!r}")
    entry = (root / "usr/share/thumbnailers/tesvarov.thumbnailer").read_text()
    if "TryExec=/usr/bin/tesvarov-thumbnailer\n" not in entry or \
            "Exec=/usr/bin/tesvarov-thumbnailer -s %s %i %o\n" not in entry:
        problems.append(f"the thumbnailer entry does not name the installed command: {entry!r}")
    for page in ("tesvarov-extract", "tesvarov-thumbnailer"):
        shown = run(["man", "--warnings", "-l", str(root / f"usr/share/man/man1/{page}.1.gz")])
        if shown.returncode != 0 or shown.stderr.strip() or page.upper() not in shown.stdout:
            problems.append(f"man page {page}: {shown.stderr.strip()!r}")
    return problems


C_CLIENT = textwrap.dedent("""\
    #include <stdio.h>
    #include <string.h>
    #include <tesvarov/tesvarov.h>

    int main(int argc, char** argv) {
      tesvarov_source* source = NULL;
      uint8_t* png = NULL;
      size_t size = 0;
      if (argc != 2 || tesvarov_open_path(argv[1], &source, NULL) != TESVAROV_OK) return 1;
      tesvarov_status status = tesvarov_best_png(source, 0, 32, &png, &size, NULL);
      int is_png = status == TESVAROV_OK && size > 8 && memcmp(png, "\\x89PNG", 4) == 0;
      printf("%s %d\\n", tesvarov_version(), is_png);
      tesvarov_free(png);
      tesvarov_close(source);
      return is_png ? 0 : 1;
    }
    """)


def check_library_through_pkg_config(root, scratch, libdir, icon_source):
    """A C program built with nothing but what pkg-config says of the unpacked
    development package, run against the unpacked library."""
    pkgconfig = root / "usr" / libdir / "pkgconfig"
    pc = (pkgconfig / "tesvarov.pc").read_text()
    if "prefix=/usr\n" not in pc or f"libdir=${{prefix}}/{libdir}\n" not in pc:
        return [f"tesvarov.pc does not name /usr and {libdir}: {pc!r}"]
    flags = run(["pkg-config", "--cflags", "--libs", "tesvarov"],
                env={"PKG_CONFIG_LIBDIR": str(pkgconfig), "PKG_CONFIG_SYSROOT_DIR": str(root)})
    if flags.returncode != 0:
        return [f"pkg-config: {flags.stderr.strip()}"]
    source = scratch / "client.c"
    source.write_text(C_CLIENT)
    program = scratch / "client"
    built = run(["cc", "-std=c99", str(source), "-o", str(program)] + flags.stdout.split())
    if built.returncode != 0:
        return [f"building a client with {flags.stdout.strip()}: {built.stderr.strip()}"]
    ran = run([str(program), icon_source], env={"LD_LIBRARY_PATH": str(root / "usr" / libdir)})
    if ran.returncode != 0 or ran.stdout != "1.1.0 1\n":
        return [f"the C client: {ran.returncode} {ran.stdout!r} {ran.stderr!r}"]
    return []


def check_python_module(root, libdir, icon_source):
    """The unpacked module, found by python3 on Debian's path, over the
    unpacked library, with its metadata."""
    dist = root / "usr/lib/python3/dist-packages"
    script = textwrap.dedent(f"""\
        import importlib.metadata, sys, tesvarov
        assert tesvarov.__file__.startswith({str(dist)!r}), tesvarov.__file__
        metadata = importlib.metadata.metadata("tesvarov")
        png = tesvarov.open({icon_source!r}).best_png(32)
        print(metadata["Version"], metadata["License"], png[:8] == {PNG_SIGNATURE!r})
        """)
    ran = run(["/usr/bin/python3", "-I", "-c", f"import sys; sys.path.insert(0, {str(dist)!r})\n"
               + script], env={"LD_LIBRARY_PATH": str(root / "usr" / libdir)})
    if ran.returncode != 0 or ran.stdout != "1.1.0 MIT True\n":
        return [f"the Python module: {ran.returncode} {ran.stdout!r} {ran.stderr.strip()!r}"]
    return []


def lintian(debs):
    ran = run(["lintian", "--tag-display-limit", "0", "--display-info", *debs.values()])
    tags = [line for line in ran.stdout.splitlines() if re.match(r"^[EWIPX]: ", line)]
    errors = [tag for tag in tags if tag.startswith("E: ")]
    problems = [f"lintian: {error}" for error in errors]
    if ran.returncode != 0 and not errors:
        problems.append(f"lintian: exit {ran.returncode} {ran.stderr.strip()!r}")
    return problems, tags


def main():
    build, scratch, libdir, icon_source = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3], \
        sys.argv[4]
    shutil.rmtree(scratch, ignore_errors=True)
    scratch.mkdir(parents=True)
    made = run(["cpack", "-G", "DEB", "-B", str(scratch),
                "-D", f"CPACK_DEBIAN_PACKAGE_MAINTAINER={MAINTAINER}"], cwd=build)
    if made.returncode != 0:
        print(made.stdout, made.stderr)
        return 1
    architecture = run(["dpkg", "--print-architecture"], check=True).stdout.strip()
    debs = {deb.name.split("_")[0]: str(deb) for deb in scratch.glob("*.deb")}
    names = {"libtesvarov1", "libtesvarov-dev", "python3-tesvarov", "tesvarov"}
    wanted = {f"{name}_{VERSION}_{architecture}.deb" for name in names}
    if {Path(deb).name for deb in debs.values()} != wanted:
        print(f"packages made: {sorted(Path(deb).name for deb in debs.values())}, "
              f"wanted {sorted(wanted)}")
        return 1

    root = scratch / "root"
    for deb in debs.values():
        run(["dpkg-deb", "-x", deb, str(root)], check=True)
    library_root = scratch / "libtesvarov1"
    run(["dpkg-deb", "-R", debs["libtesvarov1"], str(library_root)], check=True)
    modules = list((root / "usr/lib/python3/dist-packages/tesvarov").glob("_tesvarov.*.so"))
    python_module = (f"tesvarov/{modules[0].name}" if len(modules) == 1
                     else "tesvarov/_tesvarov.<no single module>.so")

    problems = check_contents(debs, expected_packages(libdir, python_module))
    problems += check_library_control(library_root,
                                      library_root / "usr" / libdir / "libtesvarov.so.1")
    if not problems:
        problems += check_dependants_get_dependency(scratch, library_root, libdir, python_module)
        problems += check_commands(root)
        problems += check_library_through_pkg_config(root, scratch, libdir, icon_source)
        problems += check_python_module(root, libdir, icon_source)
    lintian_problems, tags = lintian(debs)
    problems += lintian_problems

    for problem in problems:
        print(problem)
    if not problems:
        sizes = ", ".join(f"{name} {len(listing(deb))} files" for name, deb in sorted(debs.items()))
        print(f"packages: ok ({sizes}); lintian: no errors, {len(tags)} other tags")
        for tag in tags:
            print(f"  {tag}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
