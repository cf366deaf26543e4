// An open tesvarov_source, shared by a Source and the Groups and Images taken
// from it, so that they stay usable however long the Source object lives.
// Calls run with the GIL released; Close() waits for the calls under way and
// makes later ones raise ValueError, as a closed Python file does.
#pragma once

#include <memory>
#include <shared_mutex>

#include <pybind11/pybind11.h>
#include <tesvarov/tesvarov.h>

#include "python/failures.h"
#include "python/held_input.h"

namespace tesvarov::python {

struct SourceClose {
  void operator()(tesvarov_source* source) const { tesvarov_close(source); }
};
using SourceHandle = std::unique_ptr<tesvarov_source, SourceClose>;

class OpenSource {
 public:
  // `filename` (str, bytes or None) names the file in the OSError of a read
  // that fails.
  OpenSource(SourceHandle handle, HeldInput input, pybind11::object filename);
  // Destroyed with the GIL held, by the last Python object that shares it.
  ~OpenSource() = default;
  OpenSource(const OpenSource&) = delete;
  OpenSource& operator=(const OpenSource&) = delete;

  // Runs call(tesvarov_source*) -> T with the GIL released, other threads'
  // calls on this source alongside (the library lets them take turns).
  // Raises ValueError once the source is closed.
  template <typename Call>
  auto Run(Call&& call) {
    bool open = false;
    decltype(call(static_cast<tesvarov_source*>(nullptr))) result{};
    {
      pybind11::gil_scoped_release unlocked;
      const std::shared_lock calling(mutex_);
      if (handle_) {
        open = true;
        result = call(handle_.get());
      }
    }
    if (!open) throw pybind11::value_error("the tesvarov source is closed");
    return result;
  }

  // Runs call(tesvarov_source*, tesvarov_failure*) -> tesvarov_status as Run
  // does and raises the failure as a tesvarov.Error.
  template <typename Call>
  void RunChecked(Call&& call) {
    tesvarov_failure failure{};
    const tesvarov_status status =
        Run([&](tesvarov_source* source) { return call(source, &failure); });
    Check(status, failure, filename_);
  }

  // Closes the source and lets go of what it read; again is harmless.
  void Close();
  bool closed();

 private:
  std::shared_mutex mutex_;
  // Declared before the handle, so destroyed after it: what the source reads
  // is let go only once the source is closed.
  HeldInput input_;
  SourceHandle handle_;
  pybind11::object filename_;
};

}  // namespace tesvarov::python
