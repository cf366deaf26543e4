// One owner for every kind of Win32 handle. A kind names the handle type,
// the value that means "none" and the call that gives the handle back; the
// owner makes that call once, when it goes or takes another handle. A kind
// may carry what its call needs besides the handle (the window of a DC).
// The kinds live in owned_handles.h and gdi_handles.h.
#pragma once

#include <utility>

namespace tesvarov::platform::win32 {

// What most kinds share: null means none, and nothing besides the handle
// is needed to give it back.
template <typename HandleType>
struct NullMeansNone {
  using Handle = HandleType;
  static constexpr Handle None() { return nullptr; }
};

template <typename Kind>
class UniqueHandle {
 public:
  using Handle = typename Kind::Handle;

  UniqueHandle() = default;
  explicit UniqueHandle(Handle handle, Kind kind = Kind()) : handle_(handle), kind_(kind) {}
  UniqueHandle(UniqueHandle&& other) noexcept
      : handle_(other.Detach()), kind_(std::move(other.kind_)) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = other.Detach();
      kind_ = std::move(other.kind_);
    }
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { Reset(); }

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != Kind::None(); }

  // Gives the held handle back and holds `handle` instead.
  void Reset(Handle handle = Kind::None()) {
    if (handle_ != Kind::None()) kind_(handle_);
    handle_ = handle;
  }
  // Hands the handle to the caller, who gives it back from then on.
  Handle Detach() { return std::exchange(handle_, Kind::None()); }
  // For a call that writes a new handle through a pointer.
  Handle* Put() {
    Reset();
    return &handle_;
  }

 private:
  Handle handle_ = Kind::None();
  [[no_unique_address]] Kind kind_;
};

}  // namespace tesvarov::platform::win32
