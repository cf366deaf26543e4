"""Where the tests find the build's fixtures, the source tree and their
output folder: from the environment CTest gives them."""
import os
from pathlib import Path

FIXTURES = Path(os.environ["TESVAROV_FIXTURE_DIR"])
SOURCE_TREE = Path(os.environ["TESVAROV_SOURCE_DIR"])
TEST_OUTPUT = Path(os.environ["TESVAROV_TEST_OUTPUT_DIR"])
MODULES = FIXTURES / "module"
ICONS = FIXTURES / "ico"
IMAGING = FIXTURES / "imaging"
HOSTILE = FIXTURES / "hostile"
WINE_FOLDERS = [Path("/usr/lib/x86_64-linux-gnu/wine/x86_64-windows"),
                Path("/usr/lib/i386-linux-gnu/wine/i386-windows")]


def files_under(*folders):
    """Every regular file below the folders, sorted, symbolic links followed."""
    found = []
    for folder in folders:
        for directory, _, names in os.walk(folder):
            found.extend(Path(directory) / name for name in names
                         if (Path(directory) / name).is_file())
    return sorted(found)


def icon_sources():
    """The module and icon-file fixtures, every kind of source the engine reads."""
    return sorted([*MODULES.glob("*.dll"), *MODULES.glob("*.exe"), *MODULES.glob("*.icl"),
                   *ICONS.glob("*.ico"), *IMAGING.glob("*.ico")])
