"""The hashes analysts search by, against references computed apart: SHA-256
by hashlib over the bytes the module hands out and the command writes, and
the main icon's difference hash against the triage tools' recipe run by
Pillow over the same pixels, on the fixtures and Wine's own modules."""
import hashlib
import json
import os
import subprocess

import pytest
from PIL import Image as PilImage

import tesvarov
from fixture_paths import MODULES, TEST_OUTPUT, WINE_FOLDERS, files_under, icon_sources


def reference_dhash(width, height, rgba):
    """CAPE's icon_dhash recipe: grey, 9 x 8 by Lanczos, a bit where the left
    pixel is brighter, eight bits a row, the first column in the lowest."""
    small = PilImage.frombytes("RGBA", (width, height), rgba).convert("L").resize(
        (9, 8), PilImage.LANCZOS)
    rows = []
    for y in range(8):
        row = 0
        for x in range(8):
            if small.getpixel((x, y)) > small.getpixel((x + 1, y)):
                row |= 1 << x
        rows.append(f"{row:02x}")
    return "".join(rows)


def differing_bits(a, b):
    return bin(int(a, 16) ^ int(b, 16)).count("1")


def corpus():
    """Every fixture source and every module of Wine's that has icons."""
    sources = list(icon_sources())
    for path in files_under(*[folder for folder in WINE_FOLDERS if folder.is_dir()]):
        if path.suffix.lower() in (".dll", ".exe", ".cpl", ".ocx", ".drv"):
            sources.append(path)
    return sources


def opened(path):
    try:
        return tesvarov.open(path)
    except tesvarov.Error:
        return None


def test_main_icon_dhash_follows_the_reference_recipe():
    compared, equal, worst, differing = 0, 0, 0, []
    for path in corpus():
        source = opened(path)
        if source is None:
            continue
        with source:
            try:
                images = source.groups[0].images
                largest = max(images, key=lambda image: (image.width * image.height,
                                                         image.bits_per_pixel))
                reference = reference_dhash(*largest.rgba())
            except (tesvarov.Error, ValueError):
                # No images, or none that can be drawn: the hash must fail alike.
                with pytest.raises(tesvarov.Error):
                    source.main_icon_dhash()
                continue
            ours = source.main_icon_dhash()
            assert ours == largest.dhash()
            bits = differing_bits(ours, reference)
            compared += 1
            equal += bits == 0
            worst = max(worst, bits)
            if bits:
                differing.append(f"{path}: {ours} against {reference}, {bits} bits")
    summary = (f"{compared} main icons: {equal} equal to Pillow's, {compared - equal} within "
               f"{worst} bits\n" + "".join(line + "\n" for line in differing))
    (TEST_OUTPUT / "icon-hashes").mkdir(parents=True, exist_ok=True)
    (TEST_OUTPUT / "icon-hashes" / "dhash-agreement.txt").write_text(summary)
    print(summary)
    assert compared > 40
    assert worst <= 2, summary


def test_sha256_of_groups_and_images_is_hashlibs():
    for path in icon_sources():
        source = opened(path)
        if source is None:
            continue
        with source:
            for group in source.groups:
                try:
                    ico = group.ico()
                    images = group.images
                except tesvarov.Error:
                    with pytest.raises(tesvarov.Error):
                        group.sha256()
                    continue
                assert group.sha256() == hashlib.sha256(ico).hexdigest(), (path, group)
                for image in images:
                    assert image.sha256() == hashlib.sha256(image.bytes()).hexdigest()


def test_listing_hashes_are_those_of_the_written_files(tmp_path):
    command = os.environ["TESVAROV_EXTRACT"]
    for module in ["three-groups-x64.dll", "png-group-x86.dll", "versioned-x64.dll"]:
        path = MODULES / module
        listing = json.loads(subprocess.run([command, "--list", "--json", str(path)],
                                            capture_output=True, text=True, check=True).stdout)
        with tesvarov.open(path) as source:
            assert listing["mainIconDhash"] == source.main_icon_dhash()
        for group in listing["groups"]:
            target = tmp_path / f"{module}-{group['number']}.ico"
            subprocess.run([command, str(path), str(target), "--group", str(group["number"])],
                           capture_output=True, check=True)
            written = target.read_bytes()
            assert group["sha256"] == hashlib.sha256(written).hexdigest(), (module, group)
            # Pillow reads the file the hash names.
            with PilImage.open(target) as icon:
                icon.load()


@pytest.mark.parametrize("language, description", [
    ("en_US.UTF-8", "Icon viewer for tests"),
    ("de_DE.UTF-8", "Symbolbetrachter für Tests"),
    ("zh_CN.UTF-8", "测试用图标查看器"),
    ("fr_FR.UTF-8", "Symbolbetrachter für Tests"),
])
def test_listing_names_the_program_in_the_users_language(language, description):
    environment = {**os.environ, "LANG": language, "LC_ALL": "", "LC_MESSAGES": ""}
    listing = json.loads(subprocess.run(
        [os.environ["TESVAROV_EXTRACT"], "--list", "--json", str(MODULES / "versioned-x86.dll")],
        capture_output=True, text=True, check=True, env=environment).stdout)
    assert listing["version"]["name"] == description
    assert listing["version"]["fixedFileVersion"] == "1.2.3.4"
