// The Python module `tesvarov`, on the C API alone (tesvarov/tesvarov.h).
//
// Written with pybind11 (Debian's pybind11-dev) rather than the bare CPython
// API: Source, Group and Image are typed classes whose lifetimes pybind11
// ties together by shared ownership, context managers and properties are one
// line each, bytes-like sources come in through the buffer protocol, and the
// GIL is released around each library call by a scoped guard, all without
// hand-written reference counting.
#include <pybind11/pybind11.h>
#include <tesvarov/tesvarov.h>

#include "python/failures.h"
#include "python/source_objects.h"
#include "python/source_opening.h"

namespace py = pybind11;

PYBIND11_MODULE(tesvarov, module) {
  module.doc() =
      "The icons of Windows files (.ico files and the icon groups of PE and NE modules), "
      "read in-process by libtesvarov. Modules are read as data; no code of theirs runs.";
  module.attr("__version__") = TESVAROV_PYTHON_VERSION;
  module.attr("__license__") = "MIT";
  tesvarov::python::DefineFailureClasses(module);
  tesvarov::python::DefineSourceClasses(module);

  module.def(
      "open",
      [](const py::object& source) {
        return tesvarov::python::Source(tesvarov::python::OpenAnySource(source));
      },
      py::arg("source"),
      "Opens an icon file or a module: a path (str, bytes or os.PathLike), a file object "
      "(read through its descriptor, which must stay open), or the content as bytes, "
      "bytearray or memoryview (held, and not to be changed, until the source closes). "
      "bytes are a path, as for open(), unless they hold a NUL byte, which no path can.");
  module.def(
      "library_version", [] { return tesvarov_version(); },
      "The version of the libtesvarov this module runs on.");
}
