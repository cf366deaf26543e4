/*
 * Wraps a buffer export and a duplicated descriptor so that each is released when its owner is
 * destroyed.
 */
#include "python/held_input.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace tesvarov::python {

BufferExport::BufferExport(pybind11::handle object) {
  if (PyObject_GetBuffer(object.ptr(), &view_, PyBUF_SIMPLE) != 0) {
    throw pybind11::error_already_set();
  }
}

BufferExport::~BufferExport() { PyBuffer_Release(&view_); }

// Members initialize in declaration order, so errno is read right after fcntl.
DuplicatedDescriptor::DuplicatedDescriptor(int descriptor)
    : descriptor_(fcntl(descriptor, F_DUPFD_CLOEXEC, 0)), error_(descriptor_ < 0 ? errno : 0) {}

DuplicatedDescriptor::~DuplicatedDescriptor() {
  if (descriptor_ >= 0) close(descriptor_);
}

}  // namespace tesvarov::python
