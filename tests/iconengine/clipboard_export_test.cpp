/*
 * Checks CopyImageToClipboard against a RecordedClipboard that logs openings, emptying and the
 * block handed over. A drawable image goes on the clipboard as all of its bytes with only the
 * height field halved. Images that cannot be drawn are refused before any opening. Refusals by the
 * clipboard itself are reported, with the clipboard closed again.
 */
#include "iconengine/clipboard_export.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/icon_bytes.h"
#include "tests/support/icon_image_loading.h"
#include "tests/support/recorded_clipboard.h"

namespace tesvarov::iconengine {
namespace {

using platform::FailureKind;
using testing::Bytes;

TEST(CopyImageToClipboard, BlockIsTheImageWithHalvedHeight) {
  testing::RecordedClipboard clipboard;
  const Bytes source = testing::MakeDibImage({32, 32, 4}, 9);
  // 744 = 40-byte header + 64-byte colour table + 512 XOR bytes + 128 AND bytes, and the block
  // keeps all of them, unlike a .bmp file.
  ASSERT_EQ(source.size(), 744U);
  IconImage image;
  testing::LoadIconImage(&image, source);
  EXPECT_TRUE(CopyImageToClipboard(clipboard, image).ok());
  ASSERT_EQ(clipboard.content.size(), 744U);
  // The block's height field says 32, the XOR rows alone, while every other byte must equal the
  // source.
  EXPECT_EQ(testing::Le32At(clipboard.content, 8), 32U);
  Bytes expected = source;
  testing::PutLe32(expected, 8, 32);
  EXPECT_EQ(clipboard.content, expected);
  EXPECT_EQ(Bytes(image.bits.data(), image.bits.data() + image.byteCount), source);
  EXPECT_TRUE(clipboard.emptied);
  EXPECT_FALSE(clipboard.isOpen);
}

// What can be refused is refused before the clipboard is opened: the
// content another program left there survives.
TEST(CopyImageToClipboard, ImagesThatAreNoBitmapCannotBeDrawnAndLeaveTheClipboardAlone) {
  Bytes cut = testing::MakeDibImage({32, 32, 8});
  // Removing 300 bytes cuts past the 128 AND bytes (32 rows of 4 bytes) into the XOR rows.
  cut.resize(cut.size() - 300);
  const Bytes refused[] = {testing::MakePngLikeImage(256, 256, 8, 6), cut, Bytes{}};
  for (const Bytes& bytes : refused) {
    SCOPED_TRACE(bytes.size());
    testing::RecordedClipboard clipboard;
    const Bytes previous = clipboard.content;
    IconImage image;
    testing::LoadIconImage(&image, bytes);
    const platform::Status copied = CopyImageToClipboard(clipboard, image);
    ASSERT_FALSE(copied.ok());
    EXPECT_EQ(copied.failure().kind, FailureKind::kNotWritableAsBmp);
    // Zero openings prove the refusal came before the clipboard was touched.
    EXPECT_EQ(clipboard.openings, 0);
    EXPECT_EQ(clipboard.content, previous);
  }
}

TEST(CopyImageToClipboard, ClipboardRefusalsAreReportedAndWhatWasOpenedIsClosed) {
  IconImage image;
  testing::LoadIconImage(&image, testing::MakeDibImage({16, 16, 1}));

  testing::RecordedClipboard held;
  held.refuseOpen = true;
  const Bytes previous = held.content;
  platform::Status copied = CopyImageToClipboard(held, image);
  ASSERT_FALSE(copied.ok());
  EXPECT_EQ(copied.failure().kind, FailureKind::kClipboardUnavailable);
  EXPECT_EQ(held.content, previous);

  // The same recorder is reused: opening now succeeds but the block is refused, and the clipboard
  // must still end closed.
  held.refuseOpen = false;
  held.refuseBlock = true;
  copied = CopyImageToClipboard(held, image);
  ASSERT_FALSE(copied.ok()) << "a refused block is no success";
  EXPECT_EQ(copied.failure().kind, FailureKind::kClipboardUnavailable);
  EXPECT_FALSE(held.isOpen);
}

}  // namespace
}  // namespace tesvarov::iconengine
