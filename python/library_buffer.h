// A buffer the library handed out, released with tesvarov_free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include <pybind11/pybind11.h>
#include <tesvarov/tesvarov.h>

namespace tesvarov::python {

struct LibraryFree {
  void operator()(void* buffer) const { tesvarov_free(buffer); }
};

template <typename T>
using LibraryBuffer = std::unique_ptr<T, LibraryFree>;

// The buffer's bytes as a Python bytes object (a copy: the buffer is the
// library's and is released by its owner).
inline pybind11::bytes BytesOf(const LibraryBuffer<uint8_t>& buffer, std::size_t size) {
  return {reinterpret_cast<const char*>(buffer.get()), size};
}

}  // namespace tesvarov::python
