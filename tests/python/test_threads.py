"""Threads: the module gives the same results from four threads as from one,
and releases the GIL while the library works."""
import concurrent.futures
import hashlib
import sys
import threading
import time

import tesvarov
from fixture_paths import IMAGING, icon_sources


def outcome(path):
    """What the module makes of a file: groups, images, .ico and best PNG
    digests, or the failure's name."""
    try:
        with tesvarov.open(path) as source:
            result = [source.kind]
            for group in source.groups:
                try:
                    images = [(i.width, i.height, i.bits_per_pixel, i.is_png) for i in group.images]
                    result.append((group.name, images, hashlib.sha256(group.ico()).hexdigest(),
                                   hashlib.sha256(source.best_png(48, group.index)).hexdigest()))
                except tesvarov.Error as failure:
                    result.append((group.name, failure.status))
            return result
    except tesvarov.Error as failure:
        return failure.status


def test_four_threads_give_what_one_does():
    # Each file four times in a row: the threads read it at the same time.
    files = [path for path in icon_sources() for _ in range(4)]
    alone = [outcome(path) for path in files]
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        assert list(pool.map(outcome, files)) == alone


def test_threads_share_one_source():
    with tesvarov.open(IMAGING / "several.ico") as source:
        alone = [source.best_png(size) for size in range(8, 264, 8)]
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            assert list(pool.map(source.best_png, range(8, 264, 8))) == alone


def test_library_calls_let_other_threads_run():
    # With a switch interval longer than the test, the interpreter never takes
    # the GIL from a thread: the counting thread runs only while the main
    # thread lets go of it. Pure Python work must not let it count; the
    # library's calls must. The counter sleeps between counts, so that the
    # main thread finds the GIL free when it wants it back.
    counter = 0
    stop = False

    def count():
        nonlocal counter
        while not stop:
            counter += 1
            time.sleep(0.0002)

    def counted_during(work):
        before = counter
        work()
        return counter - before

    interval = sys.getswitchinterval()
    source = tesvarov.open(data=(IMAGING / "several.ico").read_bytes())
    sys.setswitchinterval(1000)
    counting = threading.Thread(target=count)
    try:
        counting.start()  # waits for the thread to start, letting go of the GIL
        held = [counted_during(lambda: sum(range(300_000))) for _ in range(20)]
        released = any(counted_during(lambda: source.best_png(200)) for _ in range(500))
    finally:
        stop = True
        sys.setswitchinterval(interval)
        counting.join()
        source.close()
    assert sum(held) == 0, held
    assert released, "no count during 500 library calls"
