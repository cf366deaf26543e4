/*
 * Checks WriteBmpFile against icon DIBs built by the test support. The written file must be a
 * 14-byte "BM" file header followed by the image's own header, colour table and XOR rows, with
 * only the height field changed. The source's AND rows stay out of the file, and the image itself
 * must come through unchanged. The writer must also replace longer files and refuse images whose
 * bytes do not match their header. On a refused or failed write it must leave the previous file
 * and the folder as they were. Writes go through the system platform, or through a
 * ForwardingPlatform that fails writes after a byte budget.
 */
#include "iconengine/bmp_file_writer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/forwarding_platform.h"
#include "tests/support/icon_bytes.h"
#include "tests/support/icon_image_loading.h"
#include "tests/support/test_paths.h"

namespace tesvarov::iconengine {
namespace {

using platform::FailureKind;
using testing::Bytes;
using testing::JoinPath;

// Writes through the real system platform, so the file lands on disk where the test reads it back.
platform::Status WriteSystemFile(const std::string& path, const IconImage& image) {
  return WriteBmpFile(platform::SystemPlatform(), path.c_str(), image);
}

// Copies exactly byteCount bytes of the image, so a test can compare the image before and after a
// write.
Bytes BytesOf(const IconImage& image) {
  return Bytes(image.bits.data(), image.bits.data() + image.byteCount);
}

// For 32×32 at 4 bpp, the 40-byte header and 16 four-byte colours make 104 bytes, so bfOffBits is
// 14 + 104 = 118. Each 128-bit row is 16 bytes, 32 rows give 512, and the file is 630 bytes. For
// 16×16 at 1 bpp, each 2-byte row is padded to 4, giving 64 bytes after a 62-byte start.
TEST(WriteBmpFile, FileHeaderAndSizesByShape) {
  struct Case {
    testing::DibShape shape;
    uint32_t offBits;
    uint32_t pixelBytes;
    uint32_t fileSize;
  };
  const Case cases[] = {
      {{32, 32, 4}, 118, 512, 630},
      {{48, 48, 32}, 54, 9216, 9270},
      {{16, 16, 1}, 62, 64, 126},
      // A larger header (BITMAPV4HEADER) moves the pixels: bfOffBits follows it.
      {{32, 32, 4, 1, 0, 0, 108}, 186, 512, 698},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.shape.width << "x" << c.shape.height << " "
                                      << c.shape.bitCount << " bpp, biSize " << c.shape.headerSize);
    const Bytes source = testing::MakeDibImage(c.shape, 3);
    IconImage image;
    testing::LoadIconImage(&image, source);
    const std::string path = JoinPath(testing::ScratchDir(), "out.bmp");
    ASSERT_TRUE(WriteSystemFile(path, image).ok());

    const Bytes bmp = testing::ReadFileBytes(path);
    // The file ends after the XOR rows, so its size counts none of the AND rows the source image
    // still holds.
    ASSERT_EQ(bmp.size(), c.fileSize);
    // 0x4D42 is "BM" read little-endian, and bytes 6 to 9 are the two reserved words, which must
    // be zero.
    EXPECT_EQ(testing::Le16At(bmp, 0), 0x4D42);
    EXPECT_EQ(testing::Le32At(bmp, 2), c.fileSize);
    EXPECT_EQ(testing::Le32At(bmp, 6), 0U);
    EXPECT_EQ(testing::Le32At(bmp, 10), c.offBits);
    // The info header's height, 8 bytes into it, is the row count of the XOR bitmap alone.
    EXPECT_EQ(static_cast<int32_t>(testing::Le32At(bmp, 14 + 8)), c.shape.height);
    // Every other header byte, the colour table and the XOR rows as the image holds them.
    Bytes expected = source;
    testing::PutLe32(expected, 8, static_cast<uint32_t>(c.shape.height));
    // The comparison runs only over the file's length, so the source's trailing AND rows are never
    // compared.
    EXPECT_TRUE(std::equal(bmp.begin() + 14, bmp.end(), expected.begin()));
    const auto offBits = static_cast<std::ptrdiff_t>(c.offBits);
    // Pixels found through bfOffBits must match the source 14 bytes earlier, which checks the
    // offset against the header size and colour table.
    EXPECT_TRUE(std::equal(bmp.begin() + offBits, bmp.end(), source.begin() + (offBits - 14)));
    EXPECT_EQ(bmp.size() - c.offBits, c.pixelBytes);
    EXPECT_EQ(BytesOf(image), source) << "the image was changed";
  }
}

// A 20000-byte file shrinks to the new 126 bytes, so the old file is replaced rather than
// overwritten in place with its tail left over.
TEST(WriteBmpFile, ReplacesALongerExistingFile) {
  const std::string path = JoinPath(testing::ScratchDir(), "old.bmp");
  testing::WriteFileBytes(path, Bytes(20000, 0xAB));
  IconImage image;
  testing::LoadIconImage(&image, testing::MakeDibImage({16, 16, 1}));
  ASSERT_TRUE(WriteSystemFile(path, image).ok());
  EXPECT_EQ(testing::ReadFileBytes(path).size(), 126U);
}

// Images that do not hold what their header describes are not written, and
// a failing write leaves the previous file and no temporary file behind.
TEST(WriteBmpFile, RefusedOrFailedWritesLeaveThePreviousFile) {
  struct Case {
    const char* label;
    Bytes image;
    // Bytes the faulty platform lets through before writes fail. UINT64_MAX lets every write
    // through, so only the image check can refuse.
    uint64_t writeBudget;
    FailureKind kind;
  };
  Bytes cut = testing::MakeDibImage({32, 32, 4});
  // 104 bytes of header and colour table plus 511 of the 512 XOR bytes.
  cut.resize(104 + 511);  // one byte short of the XOR rows
  Bytes tiny = testing::MakeDibImage({32, 32, 4});
  // 30 bytes cannot hold even the 40-byte info header.
  tiny.resize(30);
  Bytes coreHeader = testing::MakeDibImage({32, 32, 4, 1, 0, 0, 12});
  Bytes topDown = testing::MakeDibImage({16, 16, 8});
  testing::PutLe32(topDown, 8, static_cast<uint32_t>(-32));
  // 4 × 0x7FFFFFFF bits per row wrap 32 bits: counted as DIBs count them the
  // row is 0 bytes long, and the header would seem to hold a whole bitmap.
  Bytes wrappingRow = testing::MakeDibImage({1, 1, 4});
  // Width is the 32-bit field at offset 4. 0x7FFFFFFF × 4 bits wraps to 0xFFFFFFFC, adding 31
  // wraps again to 27, and 27 / 32 gives 0 words.
  testing::PutLe32(wrappingRow, 4, 0x7FFFFFFFU);
  // A budget of 10 stops inside the 14-byte file header. A budget of 300 passes the 118 bytes
  // before the pixels and stops inside the 512 pixel bytes.
  const Case cases[] = {
      {"XOR rows cut short", cut, UINT64_MAX, FailureKind::kNotWritableAsBmp},
      {"fewer bytes than a header", tiny, UINT64_MAX, FailureKind::kNotWritableAsBmp},
      {"a 12-byte header", coreHeader, UINT64_MAX, FailureKind::kNotWritableAsBmp},
      {"negative height", topDown, UINT64_MAX, FailureKind::kNotWritableAsBmp},
      {"a row length that wraps", wrappingRow, UINT64_MAX, FailureKind::kNotWritableAsBmp},
      {"PNG-compressed", testing::MakePngLikeImage(256, 256, 8, 6), UINT64_MAX,
       FailureKind::kNotWritableAsBmp},
      {"disk full in the file header", testing::MakeDibImage({32, 32, 4}), 10,
       FailureKind::kWriteFailed},
      {"disk full in the pixels", testing::MakeDibImage({32, 32, 4}), 300,
       FailureKind::kWriteFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string folder = testing::ScratchDir();
    const std::string path = JoinPath(folder, "kept.bmp");
    const Bytes previous = {'p', 'r', 'e', 'v'};
    testing::WriteFileBytes(path, previous);
    testing::ForwardingPlatform faulty;
    faulty.FailWritesAfter(c.writeBudget);
    IconImage image;
    testing::LoadIconImage(&image, c.image);
    // Every malformed image must already fail IsWritableAsBitmap, while the disk-full cases may
    // pass it and fail only during the write.
    EXPECT_FALSE(IsWritableAsBitmap(image) && c.writeBudget == UINT64_MAX);
    const platform::Status written = WriteBmpFile(faulty, path.c_str(), image);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.failure().kind, c.kind);
    EXPECT_EQ(testing::ReadFileBytes(path), previous);
    // The listing proves no temporary or partial file was left next to the kept one.
    EXPECT_EQ(testing::FolderEntries(folder), std::vector<std::string>{"kept.bmp"});
    EXPECT_EQ(BytesOf(image), c.image);
  }
}

TEST(WriteBmpFile, TargetInAMissingFolderCannotBeCreated) {
  IconImage image;
  testing::LoadIconImage(&image, testing::MakeDibImage({16, 16, 1}));
  const std::string path = JoinPath(JoinPath(testing::ScratchDir(), "missing"), "out.bmp");
  const platform::Status written = WriteSystemFile(path, image);
  ASSERT_FALSE(written.ok());
  // A missing parent folder is not created: the write reports kCannotCreate and no file appears.
  EXPECT_EQ(written.failure().kind, FailureKind::kCannotCreate);
  EXPECT_FALSE(testing::FileExists(path));
}

}  // namespace
}  // namespace tesvarov::iconengine
