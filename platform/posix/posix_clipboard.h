// The clipboard on Linux: the CLIPBOARD selection of the X11 display.
#pragma once

#include <cstdint>
#include <span>

namespace tesvarov::platform::posix {

class X11Clipboard {
 public:
  bool Open();
  bool Empty();
  bool SetDib(std::span<const uint8_t> block);
  void Close();
};

}  // namespace tesvarov::platform::posix
