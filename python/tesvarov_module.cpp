// The Python module `tesvarov` (its compiled part, tesvarov._tesvarov, which
// the package's __init__.py re-exports), on the C API alone
// (tesvarov/tesvarov.h).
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
#include "python/menu_icons.h"
#include "python/source_objects.h"
#include "python/source_opening.h"

namespace py = pybind11;

PYBIND11_MODULE(_tesvarov, module) {
  module.doc() =
      "The icons of Windows files (.ico files and the icon groups of PE and NE modules), "
      "read in-process by libtesvarov. Modules are read as data; no code of theirs runs.";
  module.attr("__version__") = TESVAROV_PYTHON_VERSION;
  module.attr("__license__") = "MIT";
  tesvarov::python::DefineFailureClasses(module);
  tesvarov::python::DefineSourceClasses(module);
  tesvarov::python::DefineMenuIcons(module);

  module.def(
      "open",
      [](const py::object& source, const py::object& data, const py::object& prefix) {
        return tesvarov::python::Source(tesvarov::python::OpenAnySource(source, data, prefix));
      },
      py::arg("source") = py::none(), py::kw_only(), py::arg("data") = py::none(),
      py::arg("prefix") = py::none(),
      "Opens an icon file or a module: a path (str, bytes or os.PathLike, as open() takes "
      "them), a binary file object (through a duplicate of its descriptor where it has one, "
      "else by the bytes its read() gives), or its content given as data= (bytes, bytearray, "
      "memoryview: held, and not to be changed, until the source closes). A path may be a "
      "shortcut (.lnk, .url) or a location \"path,index\", read through the file it names; "
      "prefix= is the Wine prefix for its Windows paths when none holds the shortcut and "
      "WINEPREFIX is not set.");
  module.def(
      "library_version", [] { return tesvarov_version(); },
      "The version of the libtesvarov this module runs on.");
}
