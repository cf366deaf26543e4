"""A real client: the launcher's icon step by this module against Debian's
icoextract with Pillow, over Wine's x86_64 and i386 folders and the module
fixtures. Every file icoextract gives an icon for gets one from us, from the
same group, of the same size; every file it raises on gets an icon or a
tesvarov.Error. The counts go to test-output/python/launcher-icon-step.txt."""
import collections
import io

from PIL import Image

import tesvarov
from fixture_paths import MODULES, TEST_OUTPUT, WINE_FOLDERS, files_under
from launcher_icon_step import fitted, ours, theirs


def same_pixels(png, expected):
    drawn = Image.open(io.BytesIO(png)).convert("RGBA")
    if drawn.size != expected.size:
        return False
    return all(a == ta and (a == 0 or (r, g, b) == (tr, tg, tb))
               for (r, g, b, a), (tr, tg, tb, ta) in zip(drawn.getdata(), expected.getdata()))


def test_launcher_icon_step_against_icoextract():
    assert all(folder.is_dir() for folder in WINE_FOLDERS), "tools/install-deps installs Wine"
    files = files_under(*WINE_FOLDERS) + sorted(
        [*MODULES.glob("*.dll"), *MODULES.glob("*.exe"), *MODULES.glob("*.icl")])
    counts = collections.Counter()
    where_icoextract_fails = collections.defaultdict(list)
    pixels_differ = []
    problems = []
    for path in files:
        try:
            their_size, their_images, their_picture = theirs(path)
        except Exception as failure:  # whatever icoextract and pefile raise
            try:
                ours(path)
                answer = "an icon"
            except tesvarov.Error as our_failure:
                answer = f"{type(our_failure).__name__} ({our_failure.status})"
            where_icoextract_fails[(type(failure).__name__, answer)].append(path.name)
            continue
        counts["icoextract gives an icon"] += 1
        try:
            png, our_images = ours(path)
        except tesvarov.Error as failure:
            problems.append(f"{path}: icoextract gives an icon, we raise {failure!r}")
            continue
        our_size = Image.open(io.BytesIO(png)).size
        if our_images != their_images:
            problems.append(f"{path}: our first group's images are not icoextract's")
        elif our_size != fitted(*their_size):
            problems.append(f"{path}: our PNG is {our_size}, Pillow's largest {their_size}")
        else:
            counts["same group, same size"] += 1
            if not same_pixels(png, their_picture):
                pixels_differ.append(str(path))

    report = [f"files: {len(files)}"]
    report += [f"{what}: {count}" for what, count in counts.items()]
    report.append(f"of which our PNG's pixels differ from Pillow's drawing: {len(pixels_differ)} "
                  f"{pixels_differ}")
    report += [f"icoextract with Pillow raises {error}, we give {answer}: {len(names)}"
               + (f" {names}" if len(names) <= 6 else "")
               for (error, answer), names in sorted(where_icoextract_fails.items())]
    report += problems
    (TEST_OUTPUT / "python").mkdir(parents=True, exist_ok=True)
    (TEST_OUTPUT / "python" / "launcher-icon-step.txt").write_text("\n".join(report) + "\n")
    print("\n".join(report))
    assert not problems
    assert counts["same group, same size"] == counts["icoextract gives an icon"] > 30
