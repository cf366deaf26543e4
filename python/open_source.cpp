#include "python/open_source.h"

#include <mutex>
#include <utility>

namespace tesvarov::python {

OpenSource::OpenSource(SourceHandle handle, HeldInput input, pybind11::object filename)
    : input_(std::move(input)), handle_(std::move(handle)), filename_(std::move(filename)) {}

void OpenSource::Close() {
  {
    pybind11::gil_scoped_release unlocked;
    const std::unique_lock closing(mutex_);
    handle_.reset();
  }
  // The bytes and the descriptor are let go with the GIL held.
  input_ = HeldInput{};
}

bool OpenSource::closed() {
  const std::shared_lock reading(mutex_);
  return !handle_;
}

}  // namespace tesvarov::python
