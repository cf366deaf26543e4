// .ico files written by real programs (ImageMagick, icotool) are read and
// rewritten; the rewritten files are left for the real-client check, which
// opens them with ImageMagick and Pillow and compares the pixels.
#include <gtest/gtest.h>

#include <cstring>

#include "iconengine/ico_file_reader.h"
#include "iconengine/ico_file_writer.h"
#include "tests/support/icon_bytes.h"
#include "tests/support/test_paths.h"

namespace tesvarov::iconengine {
namespace {

// Reads through the system platform, the same way the program does.
platform::Result<IconImageSetPtr> ReadSystemFile(const std::string& path) {
  return ReadIcoFile(platform::PathSource(platform::SystemPlatform(), path));
}

const char* const kRealIcons[] = {"rgba32.ico", "palette4.ico",  "palette8.ico",
                                  "mono.ico",   "modern-im.ico", "modern-icotool.ico"};

TEST(RealIcoFiles, AreReadAndRewrittenWithTheSameImages) {
  const std::string output = testing::OutputDir("ico-roundtrip");
  int pngImages = 0;
  for (const char* name : kRealIcons) {
    SCOPED_TRACE(name);
    const std::string source = testing::FixturePath(std::string("ico/") + name);
    platform::Result<IconImageSetPtr> read = ReadSystemFile(source);
    ASSERT_TRUE(read.ok());
    const IconImageSet& set = **read;
    const testing::Bytes original = testing::ReadFileBytes(source);
    // The count must match the 16-bit value at byte 4 of the file.
    ASSERT_EQ(set.imageCount, testing::Le16At(original, 4));
    const std::string target = testing::JoinPath(output, name);
    ASSERT_TRUE(WriteIcoFile(platform::SystemPlatform(), set, target.c_str()).ok());

    platform::Result<IconImageSetPtr> again = ReadSystemFile(target);
    ASSERT_TRUE(again.ok());
    ASSERT_EQ((*again)->imageCount, set.imageCount);
    for (uint32_t i = 0; i < set.imageCount; ++i) {
      const IconImage& before = set.images[i];
      const IconImage& after = (*again)->images[i];
      ASSERT_EQ(after.byteCount, before.byteCount);
      EXPECT_EQ(after.width, before.width);
      EXPECT_EQ(after.height, before.height);
      EXPECT_EQ(after.isPng, before.isPng);
      // Counts PNG images across all fixtures, so the test shows the PNG path was really taken.
      pngImages += before.isPng ? 1 : 0;
      // Byte for byte, but for biSizeImage in DIB images.
      for (uint32_t b = 0; b < before.byteCount; ++b) {
        // Bytes 20 to 23 of a DIB image are biSizeImage, which the writer sets to 0.
        const bool sizeImage = !before.isPng && b >= 20 && b < 24;
        if (sizeImage) {
          EXPECT_EQ(after.bits.data()[b], 0) << "image " << i << " byte " << b;
        } else if (after.bits.data()[b] != before.bits.data()[b]) {
          ADD_FAILURE() << "image " << i << " differs at byte " << b;
          // Stops at the first differing byte, so that one bad image gives one failure instead of
          // one per byte.
          break;
        }
      }
    }
  }
  EXPECT_EQ(pngImages, 2);
}

TEST(RealIcoFiles, PngImageSizesComeFromIhdr) {
  // The first image's size and depth come from the PNG's IHDR: 256×256 at 24 bits.
  platform::Result<IconImageSetPtr> read =
      ReadSystemFile(testing::FixturePath("ico/modern-icotool.ico"));
  ASSERT_TRUE(read.ok());
  const IconImageSet& set = **read;
  ASSERT_EQ(set.imageCount, 2U);
  EXPECT_TRUE(set.images[0].isPng);
  EXPECT_EQ(set.images[0].width, 256);
  EXPECT_EQ(set.images[0].height, 256);
  EXPECT_EQ(set.images[0].bitsPerPixel, 24U);
  EXPECT_FALSE(set.images[1].isPng);
  EXPECT_EQ(set.images[1].width, 32);
}

}  // namespace
}  // namespace tesvarov::iconengine
