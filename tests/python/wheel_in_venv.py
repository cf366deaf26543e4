"""The wheel as a user gets it: built by `python3 -m build --wheel
--no-isolation` from a copy of what the build needs (pyproject.toml,
setup.py, the package's Python files), reusing this build tree's module,
installed into a fresh venv that sees Debian's packages (Pillow, pytest,
Dask), and the module's tests run there, with nothing of the build tree on
the path. Its arguments: the scratch folder and the tests to run; the build
tree comes as TESVAROV_CMAKE_BUILD_DIR."""
import os
import shutil
import subprocess
import sys
import zipfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent


def run(command, **options):
    print("+", " ".join(str(part) for part in command), flush=True)
    return subprocess.run([str(part) for part in command], check=True, **options)


def main():
    scratch = Path(sys.argv[1])
    tests = sys.argv[2:]
    shutil.rmtree(scratch, ignore_errors=True)
    source = scratch / "source"
    for part in ["pyproject.toml", "setup.py", "docs/python.md", "python/tesvarov"]:
        (source / part).parent.mkdir(parents=True, exist_ok=True)
        copy = shutil.copytree if (ROOT / part).is_dir() else shutil.copyfile
        copy(ROOT / part, source / part)

    environment = {name: value for name, value in os.environ.items() if name != "PYTHONPATH"}
    run([sys.executable, "-m", "build", "--wheel", "--no-isolation", "--outdir",
         scratch / "dist", source], env=environment, stdout=subprocess.DEVNULL)
    wheels = sorted((scratch / "dist").glob("*.whl"))
    assert len(wheels) == 1, wheels
    wheel = wheels[0]
    tag = f"cp{sys.version_info.major}{sys.version_info.minor}"
    assert wheel.name == f"tesvarov-1.1.0-{tag}-{tag}-linux_x86_64.whl", wheel.name
    names = zipfile.ZipFile(wheel).namelist()
    for expected in ["tesvarov/__init__.py", "tesvarov/__init__.pyi", "tesvarov/py.typed"]:
        assert expected in names, names
    print(f"{wheel.name}: {wheel.stat().st_size} bytes", flush=True)

    venv = scratch / "venv"
    run([sys.executable, "-m", "venv", "--system-site-packages", venv], env=environment)
    python = venv / "bin" / "python"
    run([python, "-m", "pip", "install", "--no-index", "--no-deps", "--quiet", wheel],
        env=environment)

    # The module comes from the venv, and needs no libtesvarov.
    where = run([python, "-c", "import tesvarov, tesvarov._tesvarov as c; "
                 "print(tesvarov.__file__); print(c.__file__)"],
                env=environment, cwd=scratch, capture_output=True, text=True).stdout.split()
    assert all(Path(path).is_relative_to(venv) for path in where), where
    needed = run(["readelf", "-d", where[1]], capture_output=True, text=True).stdout
    assert "libtesvarov" not in needed, needed
    exported = run(["nm", "-D", "--defined-only", where[1]], capture_output=True,
                   text=True).stdout
    assert [line.split()[-1] for line in exported.splitlines()] == ["PyInit__tesvarov"], exported

    # The stubs, found through py.typed in the venv's site-packages.
    run(["mypy", "--strict", "--no-incremental", "--python-executable", python,
         HERE / "typed_sample.py"], env=environment, cwd=scratch)
    run([python, "-m", "pytest", "-p", "no:cacheprovider", "-q", "-rs",
         *[HERE / test for test in tests]], env=environment, cwd=scratch)


if __name__ == "__main__":
    main()
