// A shared library loaded at run time (dlopen) and closed when its owner
// goes: for libraries that only some runs need, so that the others never
// pay for loading them.
#pragma once

#include <dlfcn.h>

#include <memory>
#include <string>

namespace tesvarov::platform::posix {

class SharedLibrary {
 public:
  // Loads `name` with every symbol bound at once; see loaded() and problem().
  explicit SharedLibrary(const char* name) : handle_(dlopen(name, RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) RememberProblem();
  }

  bool loaded() const { return handle_ != nullptr; }
  // Why loading or the last lookup failed, in the loader's words.
  const std::string& problem() const { return problem_; }

  // Sets `function` to the symbol's address; false when it is missing.
  template <typename Function>
  bool Resolve(const char* symbol, Function* function) {
    *function = handle_ ? reinterpret_cast<Function>(dlsym(handle_.get(), symbol)) : nullptr;
    if (*function == nullptr) RememberProblem();
    return *function != nullptr;
  }

 private:
  struct Closer {
    void operator()(void* handle) const { dlclose(handle); }
  };

  void RememberProblem() {
    const char* text = dlerror();
    problem_ = text != nullptr ? text : "unknown failure";
  }

  std::unique_ptr<void, Closer> handle_;
  std::string problem_;
};

}  // namespace tesvarov::platform::posix
