// Menu icons from Python: Source.write_theme, tesvarov.icon_name_of and
// tesvarov.write_desktop_entry, over the C API's calls of the same names.
#pragma once

#include <pybind11/pybind11.h>

namespace tesvarov::python {

// Adds write_theme to the module's Source (DefineSourceClasses first) and
// the two functions to the module.
void DefineMenuIcons(pybind11::module_& module);

}  // namespace tesvarov::python
