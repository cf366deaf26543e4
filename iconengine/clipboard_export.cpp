#include "iconengine/clipboard_export.h"

#include <cstring>

#include "formats/byte_block.h"
#include "formats/byte_store.h"
#include "iconengine/bmp_file_writer.h"

namespace tesvarov::iconengine {
namespace {

// The clipboard from OpenClipboard to CloseClipboard, closed on every return.
class ClipboardSession {
 public:
  explicit ClipboardSession(platform::Clipboard& clipboard)
      : clipboard_(clipboard), opened_(clipboard.Open()) {}
  ~ClipboardSession() {
    if (opened_) clipboard_.Close();
  }
  ClipboardSession(const ClipboardSession&) = delete;
  ClipboardSession& operator=(const ClipboardSession&) = delete;

  // Empties the clipboard and hands it the block, if it could be opened.
  platform::Status Fill(std::span<const uint8_t> block) {
    if (!opened_) return opened_;
    if (const platform::Status emptied = clipboard_.Empty(); !emptied) return emptied;
    return clipboard_.SetDib(block);
  }

 private:
  platform::Clipboard& clipboard_;
  platform::Status opened_;
};

}  // namespace

platform::Status CopyImageToClipboard(platform::Clipboard& clipboard, const IconImage& image) {
  // Whatever can be refused is refused before the clipboard is opened, so
  // that a failed export leaves the user's clipboard as it was: a PNG image,
  // or one whose header describes bytes it does not hold, is no CF_DIB.
  if (!IsWritableAsBitmap(image)) {
    return platform::FailureOf(platform::FailureKind::kNotWritableAsBmp);
  }
  formats::ByteBlock block;
  if (!block.Allocate(image.byteCount))
    return platform::FailureOf(platform::FailureKind::kOutOfMemory);
  std::memcpy(block.data(), image.bits.data(), image.byteCount);
  formats::PutLe32(block.bytes(), formats::kBiHeightOffset,
                   static_cast<uint32_t>(image.header.biHeight / 2));

  ClipboardSession session(clipboard);
  return session.Fill(block.bytes());
}

}  // namespace tesvarov::iconengine
