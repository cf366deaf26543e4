// Mode 1 on Windows: the real clipboard holds a CF_DIB of the first image.
#include <windows.h>

#include <gtest/gtest.h>

#include "iconengine/extract_file_icon.h"
#include "iconengine/ico_file_reader.h"
#include "tests/support/file_bytes.h"
#include "tests/support/icon_bytes.h"
#include "tests/support/test_paths.h"

namespace tesvarov::iconengine {
namespace {

using testing::Bytes;

// Copies the whole CF_DIB block, as many bytes as GlobalSize reports. The result is empty if the
// clipboard cannot be opened or holds no DIB.
Bytes ClipboardDib() {
  Bytes bytes;
  if (!OpenClipboard(nullptr)) return bytes;
  HANDLE data = GetClipboardData(CF_DIB);
  if (data != nullptr) {
    const auto* locked = static_cast<const uint8_t*>(GlobalLock(data));
    if (locked != nullptr) bytes.assign(locked, locked + GlobalSize(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return bytes;
}

// Returns the stored bytes of image 0. It is empty when the file cannot be read or has no images,
// and the size check in the test catches that.
Bytes FirstImageOfIcoFile(const std::string& path) {
  platform::Result<IconImageSetPtr> set =
      ReadIcoFile(platform::PathSource(platform::SystemPlatform(), path));
  if (!set || (*set)->imageCount == 0) return {};
  const IconImage& first = (*set)->images[0];
  return Bytes(first.bits.data(), first.bits.data() + first.byteCount);
}

TEST(WineClipboard, ModeOneLeavesTheFirstImageAsCfDib) {
  struct Case {
    const char* source;
    int32_t group;
    Bytes image;
  };
  const Case cases[] = {
      {"ico/palette4.ico", 1, FirstImageOfIcoFile(testing::FixturePath("ico/palette4.ico"))},
      {"ico/rgba32.ico", 1, FirstImageOfIcoFile(testing::FixturePath("ico/rgba32.ico"))},
      {"module/three-groups-x64.dll", 2,
       testing::ReadFileBytes(testing::FixturePath("module/images/a.bin"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // Under 40 bytes there is not even a BITMAPINFOHEADER, so biHeight at offset 8 could not be
    // patched.
    ASSERT_GE(c.image.size(), 40U);
    ExtractionReport report;
    ExtractFileIcon(testing::FixturePath(c.source).c_str(), 1, "", c.group, &report);
    EXPECT_TRUE(report.clipboardFilled);

    Bytes expected = c.image;
    // Icon DIBs store biHeight as twice the picture height, covering the colour rows plus the mask
    // rows; the clipboard copy must hold the halved value. For a 32×32 image, 64 becomes 32, and
    // every other byte, mask included, must match.
    const auto storedHeight = static_cast<int32_t>(testing::Le32At(expected, 8));
    testing::PutLe32(expected, 8, static_cast<uint32_t>(storedHeight / 2));
    const Bytes dib = ClipboardDib();
    EXPECT_EQ(dib.size(), c.image.size());
    EXPECT_EQ(dib, expected);
  }
}

TEST(WineClipboard, RefusedImageLeavesThePreviousContent) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  // Six bytes hold "kept!" with its terminator. The refused extraction below must leave this text
  // in place.
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 6);
  ASSERT_NE(text, nullptr);
  memcpy(GlobalLock(text), "kept!", 6);
  GlobalUnlock(text);
  ASSERT_NE(SetClipboardData(CF_TEXT, text), nullptr);
  CloseClipboard();

  // The first image of this module is PNG-compressed.
  ExtractionReport report;
  ExtractFileIcon(testing::FixturePath("module/png-group-x64.dll").c_str(), 1, "", 1, &report);
  EXPECT_FALSE(report.clipboardFilled);
  ASSERT_TRUE(report.failure);
  // The refusal comes as kNotWritableAsBmp, and the check below shows the clipboard text was not
  // touched.
  EXPECT_EQ(report.failure->kind, platform::FailureKind::kNotWritableAsBmp);

  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE kept = GetClipboardData(CF_TEXT);
  ASSERT_NE(kept, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(kept)), "kept!");
  GlobalUnlock(kept);
  CloseClipboard();
}

}  // namespace
}  // namespace tesvarov::iconengine
