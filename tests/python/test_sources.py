"""Opening: every kind of source gives the same groups; names, images and
kinds as the fixtures were made; a source's lifetime and what it holds."""
import gc
import importlib.metadata
import io
import os
import zipfile

import pytest

import tesvarov
from fixture_paths import ICONS, IMAGING, MODULES

SOUND_FIXTURES = [MODULES / "one-group-x86.exe", MODULES / "three-groups-x64.dll",
                  MODULES / "png-group-x86.dll", MODULES / "library.icl",
                  ICONS / "palette8.ico", IMAGING / "several.ico"]


def describe_source(source):
    """Everything a source tells, as plain values, for comparing two sources."""
    groups = []
    for group in source.groups:
        images = [(image.size, image.bits_per_pixel, image.is_png, image.byte_count,
                   image.bytes()) for image in group.images]
        groups.append((group.name, images, group.ico()))
    return source.kind, groups


class PathLike:
    """An os.PathLike that is not a pathlib.Path."""

    def __init__(self, path):
        self.path = path

    def __fspath__(self):
        return str(self.path)


class Reader:
    """A file object with read() alone, as an HTTP response is."""

    def __init__(self, content):
        self.content = content

    def read(self):
        return self.content


def zip_member(path):
    """A zipfile member of the fixture, opened for reading."""
    archive = io.BytesIO()
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as writing:
        writing.writestr(path.name, path.read_bytes())
    return zipfile.ZipFile(archive).open(path.name)


SOURCE_KINDS = {
    "str path": str,
    "bytes path": os.fsencode,
    "pathlib path": lambda path: path,
    "os.PathLike": PathLike,
    "file object": lambda path: open(path, "rb"),
    "unbuffered file object": lambda path: open(path, "rb", buffering=0),
    "io.BytesIO": lambda path: io.BytesIO(path.read_bytes()),
    "zipfile member": zip_member,
    "a reader without fileno()": lambda path: Reader(path.read_bytes()),
}
CONTENT_KINDS = {
    "bytes": lambda path: path.read_bytes(),
    "bytearray": lambda path: bytearray(path.read_bytes()),
    "memoryview": lambda path: memoryview(path.read_bytes()),
    "memoryview slice": lambda path: memoryview(b"padding" + path.read_bytes())[7:],
}


@pytest.mark.parametrize("fixture", SOUND_FIXTURES, ids=lambda path: path.name)
def test_every_kind_of_source_gives_the_same_groups(fixture):
    with tesvarov.open(str(fixture)) as source:
        expected = describe_source(source)
    for kind, make in SOURCE_KINDS.items():
        with tesvarov.open(make(fixture)) as source:
            assert describe_source(source) == expected, kind
    for kind, make in CONTENT_KINDS.items():
        with tesvarov.open(data=make(fixture)) as source:
            assert describe_source(source) == expected, kind


@pytest.mark.parametrize("fixture, kind, names", [
    ("module/one-group-x64.dll", tesvarov.Kind.MODULE, [1]),
    ("module/three-groups-x86.dll", tesvarov.Kind.MODULE, ["ALPHA", "ZETA", 4]),
    ("module/library.icl", tesvarov.Kind.MODULE, ["BIRD", 2, 1]),
    ("module/latin-name-x64.dll", tesvarov.Kind.MODULE, ["ÄPFEL"]),
    ("ico/rgba32.ico", tesvarov.Kind.ICON_FILE, [None]),
])
def test_kinds_and_group_names(fixture, kind, names):
    with tesvarov.open(MODULES.parent / fixture) as source:
        assert source.kind is kind
        assert [group.name for group in source.groups] == names
        assert [group.index for group in source.groups] == list(range(len(names)))


def test_images_as_the_group_lists_them():
    # images/*.bin are the exact bytes the module fixtures were built from.
    def image(name):
        return (MODULES / "images" / f"{name}.bin").read_bytes()

    with tesvarov.open(MODULES / "png-group-x64.dll") as source:
        images = source.groups[0].images
        assert [(i.width, i.height, i.bits_per_pixel, i.is_png) for i in images] == [
            (256, 256, 32, True), (32, 32, 4, False)]
        assert [i.size for i in images] == [(256, 256), (32, 32)]
        assert [i.bytes() for i in images] == [image("png256"), image("a")]
        assert [i.byte_count for i in images] == [len(image("png256")), len(image("a"))]
    with tesvarov.open(MODULES / "library.icl") as source:
        bird = source.groups[0]
        assert [(i.width, i.height, i.bits_per_pixel, i.is_png) for i in bird.images] == [
            (32, 32, 4, False), (16, 16, 4, False)]
        assert [i.bytes() for i in bird.images] == [image("a"), image("e")]


def test_groups_and_images_outlive_the_source_object_but_not_its_closing():
    source = tesvarov.open(data=bytearray((MODULES / "one-group-x64.dll").read_bytes()))
    group = source.groups[0]
    image = group.images[2]
    del source
    gc.collect()
    assert image.rgba()[:2] == (48, 48)
    assert group.ico()[:4] == b"\0\0\1\0"

    with tesvarov.open(MODULES / "one-group-x64.dll") as source:
        group = source.groups[0]
        assert not source.closed
    assert source.closed
    for call in (group.ico, group.bmp, lambda: group.images, lambda: source.best_png(32)):
        with pytest.raises(ValueError, match="closed"):
            call()
    source.close()  # a second close is harmless


def test_content_is_held_unchanged_while_the_source_is_open():
    content = bytearray((ICONS / "rgba32.ico").read_bytes())
    source = tesvarov.open(data=content)
    with pytest.raises(BufferError):
        content.extend(b"more")
    source.close()
    content.extend(b"more")


def test_a_file_object_may_be_closed_once_opened():
    with open(MODULES / "one-group-x86.dll", "rb") as file:
        source = tesvarov.open(file)
    assert file.closed
    with open(os.devnull, "rb"):  # may take the closed descriptor's number
        assert len(source.groups[0].images) == 3
        assert source.best_png(16)[:8] == b"\x89PNG\r\n\x1a\n"
    source.close()


def test_content_is_given_explicitly_never_guessed():
    content = (ICONS / "rgba32.ico").read_bytes()
    # bytes in the place of a source are a path, as for open(): these hold a
    # NUL byte, which no path can.
    with pytest.raises(ValueError, match="null"):
        tesvarov.open(content)
    with pytest.raises(TypeError, match="data="):
        tesvarov.open(bytearray(content))
    with pytest.raises(TypeError, match="not both"):
        tesvarov.open(ICONS / "rgba32.ico", data=content)
    with tesvarov.open(data=content) as source:
        assert source.kind is tesvarov.Kind.ICON_FILE


def test_what_open_refuses_before_reading():
    with pytest.raises(TypeError, match="not int"):
        tesvarov.open(3)
    with pytest.raises(TypeError, match="not NoneType"):
        tesvarov.open()
    with pytest.raises(ValueError, match="null"):
        tesvarov.open("a\0b")
    with pytest.raises(TypeError, match="bytes-like"):
        tesvarov.open(data="not bytes")
    with pytest.raises(TypeError, match="binary file object: read\\(\\) gave str"):
        tesvarov.open(Reader("some text"))
    closed = io.BytesIO(b"\0\0\1\0")
    closed.close()
    with pytest.raises(ValueError, match="closed"):
        tesvarov.open(closed)


def test_version_and_licence():
    assert tesvarov.__version__ == tesvarov.library_version() == "1.1.0"
    assert tesvarov.__license__ == "MIT"
    metadata = importlib.metadata.metadata("tesvarov")
    assert (metadata["Name"], metadata["Version"], metadata["License"]) == (
        "tesvarov", "1.1.0", "MIT")
