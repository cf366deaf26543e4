// What analysts and launchers ask of a source beyond its icons: the
// module's own name and version (Source.version()), SHA-256 of groups and
// images, and difference hashes of images (Image.dhash(),
// Source.main_icon_dhash()).
#pragma once

#include <pybind11/pybind11.h>

namespace tesvarov::python {

// Add their methods to the classes DefineSourceClasses made, and
// tesvarov.Version.
void DefineImageHashes(pybind11::module_& module);
void DefineGroupHashes(pybind11::module_& module);
void DefineSourceVersionAndHash(pybind11::module_& module);

}  // namespace tesvarov::python
