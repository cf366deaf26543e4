#include "platform/posix/posix_clipboard.h"

#include <cerrno>

#include "platform/posix/posix_file.h"

namespace tesvarov::platform::posix {

// Not yet connected to a display: every step fails cleanly.
bool X11Clipboard::Open() {
  RememberError(ENOSYS);
  return false;
}
bool X11Clipboard::Empty() { return false; }
bool X11Clipboard::SetDib(std::span<const uint8_t> /*block*/) { return false; }
void X11Clipboard::Close() {}

}  // namespace tesvarov::platform::posix
