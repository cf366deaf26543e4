"""Installer databases built by wixl (tests/fixtures/make-installer-fixtures)
through every front end: the command, the C library (through ctypes), the
module and the thumbnailer. icons.msi's Icon table holds first.ico (32 and
16 px), product.ico (256, 48 and 16 px; ARPPRODUCTICON names it) and
module.exe (one group of 48 and 32 px), whose files lie beside it."""
import ctypes
import json
import os
import shutil
import struct
import subprocess
import uuid

import pytest
from PIL import Image

import tesvarov
from fixture_paths import FIXTURES

INSTALLERS = FIXTURES / "installer"
EXTRACT = os.environ["TESVAROV_EXTRACT"]
THUMBNAILER = os.environ["TESVAROV_THUMBNAILER"]
LIBRARY = os.environ["TESVAROV_LIBRARY"]
# The product's icon first, then the table's order.
GROUPS = [("product.ico", [256, 48, 16]), ("first.ico", [32, 16]), ("module.exe", [48, 32])]
RESOLVED_INSTALLER = 5  # TESVAROV_RESOLVED_INSTALLER


def run(*arguments):
    return subprocess.run([*map(str, arguments)], capture_output=True, text=True, timeout=60)


@pytest.fixture(scope="module")
def renamed(tmp_path_factory):
    """icons.msi under a name that says nothing of what it is."""
    copy = tmp_path_factory.mktemp("renamed") / "setup.bin"
    shutil.copyfile(INSTALLERS / "icons.msi", copy)
    return copy


@pytest.mark.parametrize("name", ["icons.msi", "renamed"])
def test_the_listing_shows_the_rows_as_groups_product_icon_first(name, renamed):
    source = renamed if name == "renamed" else INSTALLERS / name
    listed = run(EXTRACT, "--list", "--json", source)
    assert listed.returncode == 0, listed.stderr
    document = json.loads(listed.stdout)
    assert [(group["name"], [image["width"] for image in group["images"]])
            for group in document["groups"]] == GROUPS
    assert document["resolved"] == {"kind": "installer", "file": str(source),
                                    "fileKind": "installer", "prefix": None,
                                    "windowsPath": None}


# The choice, its row and the icon file the row's images came from.
@pytest.mark.parametrize("choice, row, drawn", [
    ([], "product.ico", "product.ico"),
    (["--group", "2"], "first.ico", "first.ico"),
    (["--name", "MODULE.EXE"], "module.exe", "src/module.ico"),
])
def test_a_group_is_written_as_the_command_writes_its_rows_file(tmp_path, choice, row, drawn):
    from_installer, from_row = tmp_path / "installer.ico", tmp_path / "row.ico"
    written = run(EXTRACT, INSTALLERS / "icons.msi", from_installer, *choice)
    assert written.returncode == 0, written.stderr
    assert run(EXTRACT, INSTALLERS / row, from_row).returncode == 0
    assert from_installer.read_bytes() == from_row.read_bytes()
    # The pixels of the largest image are those of the icon the row was made
    # from, as Pillow reads them; ImageMagick reads every image.
    with Image.open(from_installer) as ours, Image.open(INSTALLERS / drawn) as theirs:
        assert ours.size == theirs.size
        assert ours.convert("RGBA").tobytes() == theirs.convert("RGBA").tobytes()
    identified = run("identify", from_installer)
    assert identified.returncode == 0 and len(identified.stdout.splitlines()) == len(
        dict(GROUPS)[row])


FAILURES = [
    ("no-icon-table.msi", "is an installer without an Icon table", tesvarov.NoIcon,
     "no_icon_table"),
    ("empty-icon-table.msi", "has no icon groups", tesvarov.NoIcon, "no_icon"),
    ("broken/cut.msi", "is an installer database that cannot be read", tesvarov.Malformed,
     "broken_installer"),
    # A compound file of another kind is no installer: nothing to read.
    ("broken/other-compound-file.bin", "is neither an icon file nor a Windows module",
     tesvarov.NotAnIconSource, "not_an_icon_source"),
]


@pytest.mark.parametrize("name, words, error, status", FAILURES)
def test_an_installer_without_icons_says_why_in_every_front_end(tmp_path, name, words, error,
                                                                 status):
    path = INSTALLERS / name
    listed = run(EXTRACT, "--list", path)
    assert listed.returncode == 1 and listed.stderr == f"tesvarov-extract: {path} {words}\n"
    with pytest.raises(error) as refused:
        tesvarov.open(path)
    assert refused.value.status == status
    out = tmp_path / "thumbnail.png"
    drawn = run(THUMBNAILER, "-s", "32", path, out)
    assert drawn.returncode == 1 and not out.exists() and words in drawn.stderr


class Resolution(ctypes.Structure):
    _fields_ = [("kind", ctypes.c_int), ("file", ctypes.c_char_p), ("prefix", ctypes.c_char_p),
                ("windows_path", ctypes.c_char_p), ("has_index", ctypes.c_int32),
                ("index", ctypes.c_int32), ("has_group", ctypes.c_int32),
                ("group", ctypes.c_size_t)]


def test_the_module_and_the_c_library_say_it_resolved_to_an_installer(renamed):
    with tesvarov.open(renamed) as source:
        assert [group.name for group in source.groups] == [name for name, _ in GROUPS]
        assert source.resolved == {"kind": "installer", "file": str(renamed), "prefix": None,
                                   "windows_path": None, "index": None, "group": None}
        assert [image.width for image in source.groups[0].images] == GROUPS[0][1]

    library = ctypes.CDLL(LIBRARY)
    library.tesvarov_open_path.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_void_p),
                                           ctypes.c_void_p]
    library.tesvarov_source_resolution.argtypes = [ctypes.c_void_p, ctypes.POINTER(Resolution)]
    library.tesvarov_close.argtypes = [ctypes.c_void_p]
    source = ctypes.c_void_p()
    assert library.tesvarov_open_path(bytes(renamed), ctypes.byref(source), None) == 0
    try:
        resolution = Resolution()
        assert library.tesvarov_source_resolution(source, ctypes.byref(resolution)) == 0
        assert resolution.kind == RESOLVED_INSTALLER
        assert resolution.file == bytes(renamed)
        assert (resolution.prefix, resolution.has_index, resolution.has_group) == (None, 0, 0)
    finally:
        library.tesvarov_close(source)


@pytest.mark.parametrize("size, side", [(256, 256), (40, 40)])
def test_the_thumbnailer_draws_the_products_icon(renamed, tmp_path, size, side):
    out = tmp_path / "thumbnail.png"
    drawn = run(THUMBNAILER, "-s", size, renamed, out)
    assert drawn.returncode == 0, drawn.stderr
    with Image.open(out) as thumbnail, Image.open(INSTALLERS / "product.ico") as product:
        assert thumbnail.format == "PNG" and thumbnail.size == (side, side)
        if size == 256:
            # The product icon's own 256-px image, as it is.
            product.size = (256, 256)
            assert thumbnail.convert("RGBA").tobytes() == product.convert("RGBA").tobytes()


def test_all_over_a_folder_takes_its_installers(tmp_path):
    folder, out = tmp_path / "downloads", tmp_path / "out"
    (folder / "sub").mkdir(parents=True)
    shutil.copyfile(INSTALLERS / "icons.msi", folder / "sub" / "setup.msi")
    shutil.copyfile(INSTALLERS / "no-icon-table.msi", folder / "plain.msi")
    done = run(EXTRACT, "--all", folder, out)
    assert done.returncode == 0, done.stderr
    assert sorted(path.name for path in (out / "downloads" / "sub").iterdir()) == [
        "setup-1.ico", "setup-2.ico", "setup-3.ico"]
    assert "(1 without icon groups)" in done.stderr


def relative_link(relative):
    """A shell link that names its target by a relative path alone."""
    header = struct.pack("<I16sI", 0x4C, uuid.UUID("00021401-0000-0000-c000-000000000046").bytes_le,
                         0x08 | 0x80)  # HasRelativePath, IsUnicode
    header += bytes(0x4C - len(header))
    return header + struct.pack("<H", len(relative)) + relative.encode("utf-16-le") + bytes(4)


def test_a_link_may_name_an_installer(tmp_path):
    shutil.copyfile(INSTALLERS / "icons.msi", tmp_path / "setup.msi")
    link = tmp_path / "Setup.lnk"
    link.write_bytes(relative_link("setup.msi"))
    # liblnk reads the link as we wrote it.
    assert "Relative path\t\t\t: setup.msi" in run("lnkinfo", link).stdout
    listed = run(EXTRACT, "--list", "--json", link)
    assert listed.returncode == 0, listed.stderr
    document = json.loads(listed.stdout)
    assert [group["name"] for group in document["groups"]] == [name for name, _ in GROUPS]
    resolved = document["resolved"]
    assert (resolved["kind"], resolved["fileKind"], resolved["index"]) == ("link", "installer", 0)
    out = tmp_path / "link.ico"
    assert run(EXTRACT, link, out).returncode == 0
    row = tmp_path / "row.ico"
    assert run(EXTRACT, INSTALLERS / "product.ico", row).returncode == 0
    assert out.read_bytes() == row.read_bytes()
