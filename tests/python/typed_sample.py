"""A program that uses every public name of tesvarov, for `mypy --strict`
over the module's stubs (tests/python/CMakeLists.txt); it also runs, on an
icon source given as its argument."""
import io
import sys

import tesvarov


def describe(source: tesvarov.Source) -> list[str]:
    lines: list[str] = []
    kind: tesvarov.Kind = source.kind
    lines.append(f"{kind.name} {len(source.groups)} groups, closed: {source.closed}")
    for group in source.groups:
        name: int | str | None = group.name
        ico: bytes = group.ico()
        lines.append(f"group {group.index} {name!r}: {len(ico)} bytes of .ico")
        try:
            lines.append(f"  bmp: {len(group.bmp())} bytes")
        except tesvarov.CannotDraw as failure:
            lines.append(f"  no bmp: {failure.status} {failure.detail}")
        for image in group.images:
            width, height = image.size
            assert (width, height) == (image.width, image.height)
            kind_of = "PNG" if image.is_png else "DIB"
            stored: bytes = image.bytes()
            assert len(stored) == image.byte_count
            lines.append(f"  image {image.index}: {width}x{height} {image.bits_per_pixel} bpp "
                         f"{kind_of}")
            try:
                drawn_width, drawn_height, pixels = image.rgba()
                assert len(pixels) == drawn_width * drawn_height * 4
            except tesvarov.CannotDraw:
                pass
    lines.extend(describe_version_and_hashes(source))
    png: bytes = source.best_png(32)
    rgba: tuple[int, int, bytes] = source.best_rgba(32, group=0)
    lines.append(f"best: {len(png)} bytes of PNG, {rgba[0]}x{rgba[1]}")
    return lines


def describe_version_and_hashes(source: tesvarov.Source) -> list[str]:
    lines: list[str] = []
    version: tesvarov.Version | None = source.version()
    if version is not None:
        numbers: tuple[int, int, int, int] | None = version.fixed_file_version
        texts: list[str | None] = [version.name, version.file_description, version.product_name,
                                   version.company_name, version.file_version,
                                   version.product_version]
        lines.append(f"version {texts} {numbers} {version.fixed_product_version} "
                     f"{version.language:04x}{version.code_page:04x}")
    lines.append(f"main icon dhash {source.main_icon_dhash()}")
    for group in source.groups:
        lines.append(f"group {group.index} sha256 {group.sha256()}")
        for image in group.images:
            lines.append(f"  image {image.index} sha256 {image.sha256()} dhash {image.dhash()}")
    return lines


def open_every_way(path: str) -> None:
    with tesvarov.open(path) as source:
        print("\n".join(describe(source)))
    with open(path, "rb") as file, tesvarov.open(file) as source:
        assert source.kind in (tesvarov.Kind.MODULE, tesvarov.Kind.ICON_FILE)
    with open(path, "rb") as file:
        content = file.read()
    for source in (tesvarov.open(data=content), tesvarov.open(data=bytearray(content)),
                   tesvarov.open(io.BytesIO(content)), tesvarov.open(path.encode())):
        source.close()


def main() -> int:
    print(tesvarov.__version__, tesvarov.__license__, tesvarov.library_version())
    try:
        open_every_way(sys.argv[1])
    except (tesvarov.FileNotFound, tesvarov.AccessDenied, tesvarov.IsAFolder) as failure:
        errno: int | None = failure.errno
        print(f"{failure.filename!r}: {failure.strerror} ({errno})")
        return 1
    except tesvarov.Unreadable as failure:
        print(f"cannot read: {failure}")
        return 1
    except (tesvarov.NotAnIconSource, tesvarov.NoIcon, tesvarov.NoImage, tesvarov.Malformed,
            tesvarov.InvalidArgument, tesvarov.OutOfMemory, tesvarov.Unsupported) as failure:
        print(f"{type(failure).__name__}: {failure} ({failure.status}, {failure.system_code})")
        return 1
    except tesvarov.Error as failure:
        print(f"failed: {failure}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
