// Runs an action when the scope that made it ends, on every path out of
// it: for a state that must be put back (a clipboard opened, a redraw
// switched off) where no handle owns it.
#pragma once

#include <utility>

namespace tesvarov::platform {

template <typename Action>
class [[nodiscard]] ScopeExit {
 public:
  explicit ScopeExit(Action action) : action_(std::move(action)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() {
    if (armed_) action_();
  }

  // The state was handed on; nothing is put back.
  void Dismiss() { armed_ = false; }

 private:
  Action action_;
  bool armed_ = true;
};

}  // namespace tesvarov::platform
