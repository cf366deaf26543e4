// One owner for every kind of Win32 handle. A kind names the handle type,
// the value that means "none" and the call that gives the handle back; the
// owner makes that call once, when it goes or takes another handle. A kind
// may carry what its call needs besides the handle (the window of a DC).
// The kinds live in owned_handles.h and gdi_handles.h.
#pragma once

#include <utility>

namespace tesvarov::platform::win32 {

// What most kinds are: null means none, and one call that takes the handle
// alone gives it back, as ReleasedBy<HMODULE, &FreeLibrary>. `Release` is
// an `auto` parameter so that the call keeps its calling convention
// (__stdcall on i686).
template <typename HandleType, auto Release>
struct ReleasedBy {
  using Handle = HandleType;
  static constexpr Handle None() { return nullptr; }
  void operator()(Handle handle) const { Release(handle); }
};

// A kind whose call needs a value the handle belongs to besides the handle,
// as ReleasedWithOwner<HDC, HWND, &ReleaseDC>: Release(owner, handle). The
// handle type's zero value means none (null, or 0 for a number).
template <typename HandleType, typename Owner, auto Release>
struct ReleasedWithOwner {
  using Handle = HandleType;
  static constexpr Handle None() { return Handle{}; }
  Owner owner{};
  void operator()(Handle handle) const { Release(owner, handle); }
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
