// An MSIHANDLE (a database, a view, a record) closed by its owner.
#pragma once

#include <windows.h>
// After windows.h.
#include <msi.h>
#include <msiquery.h>

#include "platform/win32/unique_handle.h"

namespace tesvarov::installers {

struct ClosedMsiHandle {
  using Handle = MSIHANDLE;
  static constexpr Handle None() { return 0; }
  void operator()(Handle handle) const { MsiCloseHandle(handle); }
};
using UniqueMsiHandle = platform::win32::UniqueHandle<ClosedMsiHandle>;

}  // namespace tesvarov::installers
