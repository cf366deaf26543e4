// What an open source reads and keeps while it is open: the bytes of a
// bytes-like object, exported so that they can neither move nor change size
// (a bytearray cannot be resized meanwhile), or a file object's descriptor,
// duplicated so that closing the file object cannot hand its number to
// another file under the source. Released with the GIL held.
#pragma once

#include <cstddef>
#include <memory>

#include <pybind11/pybind11.h>

namespace tesvarov::python {

// A buffer export (PEP 3118) of contiguous bytes, released on destruction.
class BufferExport {
 public:
  // Raises TypeError or BufferError for an object without contiguous bytes.
  explicit BufferExport(pybind11::handle object);
  ~BufferExport();
  BufferExport(const BufferExport&) = delete;
  BufferExport& operator=(const BufferExport&) = delete;

  const void* data() const { return view_.buf; }
  std::size_t size() const { return static_cast<std::size_t>(view_.len); }

 private:
  Py_buffer view_{};
};

// A duplicate of a descriptor, closed on destruction.
class DuplicatedDescriptor {
 public:
  // get() is -1 when the system refuses, and error() says why.
  explicit DuplicatedDescriptor(int descriptor);
  ~DuplicatedDescriptor();
  DuplicatedDescriptor(const DuplicatedDescriptor&) = delete;
  DuplicatedDescriptor& operator=(const DuplicatedDescriptor&) = delete;

  int get() const { return descriptor_; }
  int error() const { return error_; }

 private:
  int descriptor_;
  int error_;
};

struct HeldInput {
  pybind11::object owner;  // the object given to open(), for its bytes or descriptor
  std::unique_ptr<BufferExport> bytes;
  std::unique_ptr<DuplicatedDescriptor> descriptor;
};

}  // namespace tesvarov::python
