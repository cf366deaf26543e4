"""The wheel's compiled part, tesvarov._tesvarov, built by CMake: the
project is configured in the build's temporary folder (or the tree named
by TESVAROV_CMAKE_BUILD_DIR is reused) and its target tesvarov_python_wheel,
which links the C API's objects and the engine in, is copied into the
package, stripped. Everything else is in pyproject.toml."""
import os
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent


class BuildWithCMake(build_ext):
    def build_extension(self, ext):
        given = os.environ.get("TESVAROV_CMAKE_BUILD_DIR")
        tree = Path(given) if given else Path(self.build_temp).resolve() / "cmake"
        if not (tree / "CMakeCache.txt").exists():
            subprocess.run(["cmake", "-S", str(ROOT), "-B", str(tree),
                            "-DCMAKE_BUILD_TYPE=Release", "-DBUILD_TESTING=OFF",
                            f"-DPython3_EXECUTABLE={sys.executable}"], check=True)
        subprocess.run(["cmake", "--build", str(tree), "--target", "tesvarov_python_wheel",
                        "--parallel", os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "2")],
                       check=True)
        name = Path(self.get_ext_filename(ext.name)).name
        built = tree / "python" / "wheel" / name
        if not built.is_file():
            sys.exit(f"setup.py: CMake made no {built}: is {tree} configured for {sys.executable}?")
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        if shutil.which("strip"):
            subprocess.run(["strip", "--strip-unneeded", "-o", str(target), str(built)],
                           check=True)
        else:
            shutil.copyfile(built, target)


setup(ext_modules=[Extension("tesvarov._tesvarov", sources=[])],
      cmdclass={"build_ext": BuildWithCMake})
