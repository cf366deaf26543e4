// Failures of the library as Python exceptions: tesvarov.Error and one
// subclass for each kind of failure, each carrying the status's name, the
// system's code and the library's own words; a file that cannot be read is
// also the OSError that Python's open() raises.
#pragma once

#include <pybind11/pybind11.h>
#include <tesvarov/tesvarov.h>

namespace tesvarov::python {

// Adds Error and its subclasses to the module.
void DefineFailureClasses(pybind11::module_& module);

// Sets the Python exception for the failure and throws, for pybind11 to
// hand it on. `filename` (a str or bytes, or null) names the file for the
// OSError of a file that cannot be read. Called with the GIL held.
[[noreturn]] void RaiseFailure(tesvarov_status status, const tesvarov_failure& failure,
                               pybind11::handle filename = {});

inline void Check(tesvarov_status status, const tesvarov_failure& failure,
                  pybind11::handle filename = {}) {
  if (status != TESVAROV_OK) RaiseFailure(status, failure, filename);
}

}  // namespace tesvarov::python
