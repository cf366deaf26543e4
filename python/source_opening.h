// tesvarov.open's arguments: a path (str, bytes or os.PathLike, as open()
// takes them), a binary file object (by its descriptor where it has a real
// one, else by the bytes its read() gives), or the content itself, given
// explicitly as data= (bytes, bytearray, memoryview or any contiguous
// buffer). Content is never guessed from a source's bytes.
#pragma once

#include <memory>

#include <pybind11/pybind11.h>

#include "python/open_source.h"

namespace tesvarov::python {

// Raises a tesvarov.Error when the library refuses the source, TypeError for
// an argument of none of these kinds (or both given, or neither), ValueError
// for a path with a NUL.
// `prefix` (a path or None) is the Wine prefix for the Windows paths of a
// shortcut, after the one above it and WINEPREFIX; with a path alone.
std::shared_ptr<OpenSource> OpenAnySource(const pybind11::object& given,
                                          const pybind11::object& data,
                                          const pybind11::object& prefix);

}  // namespace tesvarov::python
