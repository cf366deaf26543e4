// The Windows clipboard, as OpenClipboard, EmptyClipboard, SetClipboardData
// and CloseClipboard.
#pragma once

#include <cstdint>
#include <span>

namespace tesvarov::platform::win32 {

bool OpenClipboardWithoutOwner();
bool EmptyOpenClipboard();
// GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE), copy, SetClipboardData(CF_DIB).
bool SetClipboardDib(std::span<const uint8_t> block);
void CloseOpenClipboard();

}  // namespace tesvarov::platform::win32
