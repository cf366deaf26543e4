// Text the library hands out (UTF-8 on Linux) as Python str. Bytes that are
// not UTF-8 become U+FFFD rather than an exception: a name read from a
// hostile module must not raise anything but tesvarov.Error.
#pragma once

#include <cstring>

#include <pybind11/pybind11.h>

namespace tesvarov::python {

inline pybind11::str TextOf(const char* text) {
  PyObject* decoded =
      PyUnicode_DecodeUTF8(text, static_cast<Py_ssize_t>(std::strlen(text)), "replace");
  if (decoded == nullptr) throw pybind11::error_already_set();
  return pybind11::reinterpret_steal<pybind11::str>(decoded);
}

}  // namespace tesvarov::python
