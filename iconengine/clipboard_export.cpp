#include "iconengine/clipboard_export.h"

#include <cstring>

#include "iconengine/bmp_file_writer.h"
#include "iconengine/byte_block.h"
#include "iconengine/byte_order.h"
#include "platform/platform.h"

namespace tesvarov::iconengine {

int CopyImageToClipboard(const IconImage& image) {
  // Whatever can be refused is refused before the clipboard is opened, so
  // that a failed export leaves the user's clipboard as it was: a PNG image,
  // or one whose header describes bytes it does not hold, is no CF_DIB.
  if (!IsWritableAsBitmap(image)) return 0;
  ByteBlock block;
  if (!block.Allocate(image.byteCount)) return 0;
  std::memcpy(block.data(), image.bits.data(), image.byteCount);
  StoreLe32(block.data() + kBiHeightOffset, static_cast<uint32_t>(image.header.biHeight / 2));

  platform::Platform& system = platform::CurrentPlatform();
  if (!system.OpenClipboard()) return 0;
  bool handedOver = system.EmptyClipboard() &&
                    system.SetClipboardDib(std::span<const uint8_t>(block.data(), block.size()));
  system.CloseClipboard();
  return handedOver ? 1 : 0;
}

}  // namespace tesvarov::iconengine
