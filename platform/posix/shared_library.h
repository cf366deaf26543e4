// A shared library loaded at run time (dlopen) and closed when its owner
// goes: for libraries that only some runs need, so that the others never
// pay for loading them. Whoever loads one says which step failed: the
// library not loading, or a function missing from it.
#pragma once

#include <dlfcn.h>

#include <memory>

namespace tesvarov::platform::posix {

class SharedLibrary {
 public:
  // Loads `name` with every symbol bound at once; see loaded().
  explicit SharedLibrary(const char* name) : handle_(dlopen(name, RTLD_NOW | RTLD_LOCAL)) {}

  bool loaded() const { return handle_ != nullptr; }

  // Sets `function` to the symbol's address; false when it is missing.
  template <typename Function>
  bool Resolve(const char* symbol, Function* function) {
    *function = handle_ ? reinterpret_cast<Function>(dlsym(handle_.get(), symbol)) : nullptr;
    return *function != nullptr;
  }

 private:
  struct Closer {
    void operator()(void* handle) const { dlclose(handle); }
  };

  std::unique_ptr<void, Closer> handle_;
};

}  // namespace tesvarov::platform::posix
