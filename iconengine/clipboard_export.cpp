#include "iconengine/clipboard_export.h"

#include <cstring>

#include "formats/byte_block.h"
#include "formats/byte_store.h"
#include "iconengine/bmp_file_writer.h"
#include "platform/platform.h"

namespace tesvarov::iconengine {
namespace {

// The clipboard from OpenClipboard to CloseClipboard, closed on every return.
class ClipboardSession {
 public:
  explicit ClipboardSession(platform::Clipboard& clipboard)
      : clipboard_(clipboard), open_(clipboard.Open()) {}
  ~ClipboardSession() {
    if (open_) clipboard_.Close();
  }
  ClipboardSession(const ClipboardSession&) = delete;
  ClipboardSession& operator=(const ClipboardSession&) = delete;

  // Empties the clipboard and hands it the block, if it could be opened.
  bool Fill(std::span<const uint8_t> block) {
    return open_ && clipboard_.Empty() && clipboard_.SetDib(block);
  }

 private:
  platform::Clipboard& clipboard_;
  bool open_;
};

}  // namespace

bool CopyImageToClipboard(const IconImage& image) {
  // Whatever can be refused is refused before the clipboard is opened, so
  // that a failed export leaves the user's clipboard as it was: a PNG image,
  // or one whose header describes bytes it does not hold, is no CF_DIB.
  if (!IsWritableAsBitmap(image)) return false;
  formats::ByteBlock block;
  if (!block.Allocate(image.byteCount)) return false;
  std::memcpy(block.data(), image.bits.data(), image.byteCount);
  formats::PutLe32(block.bytes(), kBiHeightOffset,
                   static_cast<uint32_t>(image.header.biHeight / 2));

  ClipboardSession clipboard(platform::CurrentPlatform().clipboard());
  return clipboard.Fill(block.bytes());
}

}  // namespace tesvarov::iconengine
