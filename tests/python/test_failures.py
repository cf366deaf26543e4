"""Failures: a subclass of tesvarov.Error for each kind, with the status's
name, the system's code and the library's words; a file that cannot be read
is the OSError that Python's open() raises; and hostile bytes, which raise
nothing but tesvarov.Error and never bring the interpreter down."""
import collections
import errno
import fcntl
import os
import random
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

import tesvarov
from fixture_paths import HOSTILE, ICONS, IMAGING, MODULES, files_under, icon_sources


class DescriptorNotOpen:
    """A file object whose descriptor names no open file."""

    def fileno(self):
        return 1_000_000


FAILURES = [
    # what, how it fails, the class, the status, the system's code
    ("a missing file", lambda tmp: tesvarov.open(tmp / "missing.exe"),
     tesvarov.FileNotFound, "not_found", errno.ENOENT),
    ("a folder", lambda tmp: tesvarov.open(tmp), tesvarov.IsAFolder, "is_folder", 0),
    ("a descriptor of no file", lambda tmp: tesvarov.open(DescriptorNotOpen()),
     tesvarov.Unreadable, "cannot_open", errno.EBADF),
    ("a text file", lambda tmp: tesvarov.open(data=b"just some words\0 and more"),
     tesvarov.NotAnIconSource, "not_an_icon_source", 0),
    ("a module without icons", lambda tmp: tesvarov.open(MODULES / "no-icon-x64.dll"),
     tesvarov.NoIcon, "no_icon", 0),
    ("a cut .ico file", lambda tmp: tesvarov.open(data=(ICONS / "rgba32.ico").read_bytes()[:-1]),
     tesvarov.Malformed, "truncated", 0),
    ("a group naming a missing image",
     lambda tmp: tesvarov.open(MODULES / "missing-icon-x86.dll").groups[0].images,
     tesvarov.Malformed, "no_such_resource", 0),
    ("an empty group", lambda tmp: tesvarov.open(MODULES / "empty-group-x64.dll").best_png(32),
     tesvarov.NoImage, "no_image", 0),
    ("a PNG image as BMP", lambda tmp: tesvarov.open(MODULES / "png-group-x64.dll").groups[0].bmp(),
     tesvarov.CannotDraw, "cannot_draw", 0),
    ("a run-length DIB drawn",
     lambda tmp: tesvarov.open(IMAGING / "refused/rle.ico").groups[0].images[0].rgba(),
     tesvarov.CannotDraw, "cannot_draw", 0),
    ("size 0", lambda tmp: tesvarov.open(ICONS / "mono.ico").best_png(0),
     tesvarov.InvalidArgument, "invalid_argument", 0),
    ("a group beyond the count", lambda tmp: tesvarov.open(ICONS / "mono.ico").best_rgba(16, 1),
     tesvarov.InvalidArgument, "invalid_argument", 0),
]


@pytest.mark.parametrize("what, fail, kind, status, system_code", FAILURES,
                         ids=[case[0] for case in FAILURES])
def test_failures_by_kind(tmp_path, what, fail, kind, status, system_code):
    with pytest.raises(kind) as caught:
        fail(tmp_path)
    failure = caught.value
    assert isinstance(failure, tesvarov.Error)
    assert (failure.status, failure.system_code) == (status, system_code)
    assert str(failure), "a failure says what happened"


def test_a_file_another_program_holds_and_locks_opens(tmp_path):
    # The module takes no lock of its own and heeds none: another program's
    # exclusive lock, and the module's own sources open on the same file,
    # stop no one.
    held = tmp_path / "held.ico"
    shutil.copy(ICONS / "mono.ico", held)
    with open(held, "rb") as holder, tesvarov.open(held) as first:
        fcntl.flock(holder, fcntl.LOCK_EX)
        with tesvarov.open(held) as second:
            assert (first.kind, second.kind) == (tesvarov.Kind.ICON_FILE, tesvarov.Kind.ICON_FILE)
            assert second.groups[0].ico() == first.groups[0].ico()


def test_a_file_the_user_may_not_read(tmp_path):
    secret = tmp_path / "secret.ico"
    shutil.copy(ICONS / "mono.ico", secret)
    secret.chmod(0)
    # Root reads every file: the check runs without root's overriding of
    # file permissions then.
    as_user = []
    if os.geteuid() == 0:
        as_user = ["setpriv", "--bounding-set=-dac_override,-dac_read_search"]
    check = ("import sys, tesvarov\n"
             "try:\n    tesvarov.open(sys.argv[1])\n"
             "except PermissionError as failure:\n"
             "    assert isinstance(failure, tesvarov.AccessDenied)\n"
             "    print(failure.status, failure.system_code, failure.errno, failure.filename)")
    run = subprocess.run([*as_user, sys.executable, "-c", check, str(secret)],
                         capture_output=True, text=True, check=True)
    assert run.stdout.split() == ["access_denied", str(errno.EACCES), str(errno.EACCES),
                                  str(secret)], run.stderr


def test_failure_words_and_details():
    with pytest.raises(tesvarov.Unreadable) as caught:
        tesvarov.open("/nonexistent/app.exe")
    assert str(caught.value) == "[Errno 2] the file does not exist: '/nonexistent/app.exe'"
    assert caught.value.strerror == "the file does not exist"
    with pytest.raises(tesvarov.CannotDraw) as caught:
        tesvarov.open(IMAGING / "refused/rle.ico").groups[0].images[0].rgba()
    assert caught.value.detail != 0
    assert isinstance(tesvarov.InvalidArgument("x"), ValueError)


@pytest.mark.parametrize("how", ["str", "pathlib", "bytes"])
def test_unreadable_files_raise_what_pythons_open_raises(tmp_path, how):
    # Python's own open() is the oracle: the same OSError subclass, errno
    # and filename; the library's words are the strerror.
    make = {"str": str, "pathlib": lambda path: path, "bytes": os.fsencode}[how]
    for path, words in [(tmp_path / "missing.exe", "does not exist"), (tmp_path, "is a folder")]:
        given = make(path)
        with pytest.raises(OSError) as theirs:
            open(given, "rb")
        with pytest.raises(tesvarov.Unreadable) as ours:
            tesvarov.open(given)
        assert isinstance(ours.value, type(theirs.value)), (ours.value, theirs.value)
        assert isinstance(ours.value, tesvarov.Error)
        assert ours.value.errno == theirs.value.errno
        assert ours.value.filename == os.fspath(given)
        assert words in ours.value.strerror and words in str(ours.value)
        assert str(ours.value).startswith(f"[Errno {theirs.value.errno}] ")


def test_a_descriptor_of_no_file_is_a_plain_oserror():
    with pytest.raises(OSError) as caught:
        tesvarov.open(DescriptorNotOpen())
    assert type(caught.value) is tesvarov.Unreadable
    assert (caught.value.errno, caught.value.filename) == (errno.EBADF, None)


def exercise(given):
    """Every call of the module on every group and image of a source; the
    names of the failures it raised. Anything else raised fails the test."""
    failures = []

    def attempt(call):
        try:
            return call()
        except tesvarov.Error as failure:
            failures.append(type(failure).__name__)
            return None

    source = attempt(lambda: tesvarov.open(given) if isinstance(given, Path)
                     else tesvarov.open(data=given))
    if source is None:
        return failures
    with source:
        for group in source.groups:
            assert isinstance(attempt(group.ico) or b"", bytes)
            attempt(group.bmp)
            for size in (16, 256):
                attempt(lambda: source.best_png(size, group.index))
                attempt(lambda: source.best_rgba(size, group.index))
            for image in attempt(lambda: group.images) or []:
                attempt(image.bytes)
                attempt(image.rgba)
    return failures


def test_hostile_files_raise_only_tesvarov_errors():
    # The fuzz seed corpora, every input a fuzz target ever failed on, and
    # images the drawing refuses; by path and from memory.
    hostile = files_under(HOSTILE, IMAGING / "refused")
    hostile = [path for path in hostile if path.name != "stamp"]
    assert len(hostile) > 40
    raised = collections.Counter()
    for path in hostile:
        raised.update(exercise(path))
        raised.update(exercise(bytearray(path.read_bytes())))
    assert raised["CannotDraw"] and raised["Malformed"], raised


def test_cut_and_altered_fixtures_raise_only_tesvarov_errors():
    chance = random.Random(20)
    raised = collections.Counter()
    for path in icon_sources():
        whole = path.read_bytes()
        for length in {0, 1, 2, 6, 22, 64, 100, len(whole) // 3, len(whole) // 2, len(whole) - 1}:
            raised.update(exercise(bytearray(whole[:length])))
        for _ in range(15):
            altered = bytearray(whole)
            for _ in range(8):
                altered[chance.randrange(len(altered))] = chance.randrange(256)
            raised.update(exercise(altered))
    assert raised["Malformed"], raised
