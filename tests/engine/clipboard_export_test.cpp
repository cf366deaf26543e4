/*
 * Tests CopyImageToClipboard through a ClipboardRecorder, whose fields the tests read for the
 * content written, whether the clipboard was emptied, how often it was opened and whether it is
 * still open, and set to make opening or handing over the block fail. Each image is built as
 * bytes, loaded into an IconImage and copied; 1 means success and 0 a refusal or failure.
 */
#include "iconengine/clipboard_export.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/forwarding_platform.h"
#include "tests/support/icon_bytes.h"
#include "tests/support/icon_image_loading.h"

namespace tesvarov::iconengine {
namespace {

using testing::Bytes;

// A 32 x 32 4-bit DIB of 744 bytes: the block copies it byte for byte except the header's height
// field at offset 8, which becomes 32. The image's own bits are left as they were.
TEST(CopyImageToClipboard, BlockIsTheImageWithHalvedHeight) {
  testing::ClipboardRecorder clipboard;
  const Bytes source = testing::MakeDibImage({32, 32, 4}, 9);
  ASSERT_EQ(source.size(), 744U);
  IconImage image;
  testing::LoadIconImage(&image, source);
  EXPECT_EQ(CopyImageToClipboard(image), 1);
  ASSERT_EQ(clipboard.content.size(), 744U);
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
TEST(CopyImageToClipboard, RefusedImagesLeaveTheClipboardAlone) {
  // Refused are a PNG-like 256 x 256 image, a DIB cut short by 300 bytes and no bytes at all.
  Bytes cut = testing::MakeDibImage({32, 32, 8});
  cut.resize(cut.size() - 300);
  const Bytes refused[] = {testing::MakePngLikeImage(256, 256, 8, 6), cut, Bytes{}};
  for (const Bytes& bytes : refused) {
    SCOPED_TRACE(bytes.size());
    testing::ClipboardRecorder clipboard;
    const Bytes previous = clipboard.content;
    IconImage image;
    testing::LoadIconImage(&image, bytes);
    EXPECT_EQ(CopyImageToClipboard(image), 0);
    EXPECT_EQ(clipboard.openings, 0);
    EXPECT_EQ(clipboard.content, previous);
  }
}

TEST(CopyImageToClipboard, ClipboardFailuresGiveZeroAndCloseWhatWasOpened) {
  IconImage image;
  testing::LoadIconImage(&image, testing::MakeDibImage({16, 16, 1}));

  // Opening is refused first and the content must stay as it was. Then the block is refused after
  // opening, and the clipboard must be closed again.
  testing::ClipboardRecorder held;
  held.refuseOpen = true;
  const Bytes previous = held.content;
  EXPECT_EQ(CopyImageToClipboard(image), 0);
  EXPECT_EQ(held.content, previous);

  held.refuseOpen = false;
  held.refuseBlock = true;
  EXPECT_EQ(CopyImageToClipboard(image), 0) << "a refused block is no success";
  EXPECT_FALSE(held.isOpen);
}

}  // namespace
}  // namespace tesvarov::iconengine
