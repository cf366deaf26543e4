// The Windows clipboard, as OpenClipboard, EmptyClipboard, SetClipboardData
// and CloseClipboard.
#pragma once

#include <cstdint>
#include <span>

#include "platform/clipboard.h"

namespace tesvarov::platform::win32 {

class Win32Clipboard final : public Clipboard {
 public:
  // Opened without an owner window. Each step's failure is
  // kClipboardUnavailable with GetLastError(), or kOutOfMemory when the
  // block's memory cannot be had.
  Status Open() override;
  Status Empty() override;
  // GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE), copy, SetClipboardData(CF_DIB).
  Status SetDib(std::span<const uint8_t> block) override;
  void Close() override;
};

}  // namespace tesvarov::platform::win32
