"""The launcher's icon step, as a Wine launcher makes a menu icon for a
program: the best image for 256 pixels as PNG. Done by this module and as
launchers do it today, with Debian's icoextract and Pillow."""
import io
import struct

from icoextract import IconExtractor
from PIL import Image

import tesvarov

SIZE = 256


def ico_images(ico):
    """The images of .ico bytes, each as its own bytes, in the file's order."""
    count = struct.unpack_from("<H", ico, 4)[0]
    images = []
    for index in range(count):
        size, offset = struct.unpack_from("<II", ico, 6 + 16 * index + 8)
        images.append(ico[offset:offset + size])
    return images


def fitted(width, height, box=SIZE):
    """The size the launcher's picture gets when scaled down to fit box x box."""
    if width <= box and height <= box:
        return width, height
    if width >= height:
        return box, max(1, round(height * box / width))
    return max(1, round(width * box / height)), box


def ours(path):
    """Our step: the PNG, and the first group's images' bytes."""
    with tesvarov.open(path) as source:
        png = source.best_png(SIZE)
        return png, [image.bytes() for image in source.groups[0].images]


def theirs(path):
    """icoextract's first group as .ico bytes; Pillow opens it on its largest image."""
    ico = IconExtractor(str(path)).get_icon().getvalue()
    with Image.open(io.BytesIO(ico)) as icon:
        icon.load()
        return icon.size, ico_images(ico), icon.convert("RGBA")
