// The clipboard on Linux: the CLIPBOARD selection of the X11 display.
//
// A selection lives only as long as a client owns it, and this process ends
// soon after filling the clipboard. So the block is handed to a small owner
// of its own, a detached child process that takes the selection, offers the
// bitmap as image/bmp (a whole .bmp file: the block behind a
// BITMAPFILEHEADER) to every client that asks, and ends when another client
// takes the selection or the display goes away, as X11 clipboard tools do.
//
// The owner is forked from the caller and runs Xlib before any exec, so the
// caller must be single-threaded when it fills the clipboard (as the command
// line tool is). Answers are sent whole, without the INCR protocol: a bitmap
// larger than the server's largest request (16 MiB with BIG-REQUESTS, far
// beyond any icon image) is refused to the asking client.
#pragma once

#include <cstdint>
#include <span>

#include "platform/clipboard.h"

namespace tesvarov::platform::posix {

class X11Clipboard final : public Clipboard {
 public:
  // Succeeds when libX11 loads and the display named by DISPLAY can be
  // reached; kClipboardUnavailable otherwise.
  Status Open() override;
  // The owner that SetDib starts replaces the previous content at once;
  // there is nothing to empty before.
  Status Empty() override;
  // Starts the owner and succeeds once it took the selection:
  // kClipboardUnavailable when it did not, or when the process to own it
  // could not be made (with the errno of fork or pipe2).
  Status SetDib(std::span<const uint8_t> block) override;
  void Close() override;

 private:
  bool open_ = false;
};

}  // namespace tesvarov::platform::posix
