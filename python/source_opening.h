// tesvarov.open's argument, told apart by its type: a path (str, os.PathLike,
// or bytes without a NUL byte, as open() takes them), the content itself
// (bytes holding a NUL byte, which no path can, bytearray, memoryview or any
// other contiguous buffer), or a file object (by its descriptor).
#pragma once

#include <memory>

#include <pybind11/pybind11.h>

#include "python/open_source.h"

namespace tesvarov::python {

// Raises a tesvarov.Error when the library refuses the source, TypeError for
// an argument of none of these kinds, ValueError for a path with a NUL.
std::shared_ptr<OpenSource> OpenAnySource(const pybind11::object& given);

}  // namespace tesvarov::python
