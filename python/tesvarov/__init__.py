"""The icons of Windows files (.ico files and the icon groups of PE and NE
modules), read in-process by libtesvarov. Modules are read as data; no code
of theirs runs. The types are in __init__.pyi."""
from tesvarov._tesvarov import (AccessDenied, CannotDraw, Error, FileNotFound, Group, Image,
                                InvalidArgument, IsAFolder, Kind, Malformed, NoIcon, NoImage,
                                NotAnIconSource, OutOfMemory, Source, Unreadable, Unsupported,
                                __license__, __version__, library_version, open)
# Menu icons: a group into an icon theme, and a desktop entry.
from tesvarov._tesvarov import icon_name_of, write_desktop_entry
from tesvarov._tesvarov import Version

__all__ = ["AccessDenied", "CannotDraw", "Error", "FileNotFound", "Group", "Image",
           "InvalidArgument", "IsAFolder", "Kind", "Malformed", "NoIcon", "NoImage",
           "NotAnIconSource", "OutOfMemory", "Source", "Unreadable", "Unsupported",
           "library_version", "open", "icon_name_of", "write_desktop_entry"]
__all__ += ["Version"]

for _class in (Group, Image, Source, Version):
    _class.__module__ = __name__
del _class
