/*
 * Checks that ReadIcoFile turns an .ico file into an IconImageSet, and that ReadIcoHeader reads
 * the image count. Test files are written to a scratch folder and read through the system
 * platform, or built sparsely in a MemoryPlatform. Each read goes through a PathSource over some
 * platform. A ForwardingPlatform in between counts the bytes asked for, so the tests can prove
 * that the reader never requests more than the file holds, even when the count, sizes or offsets
 * in it are false. Failures are checked by their FailureKind, and for system errors also by their
 * systemCode.
 */
#include "iconengine/ico_file_reader.h"
#include "platform/failure_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/support/forwarding_platform.h"
#include "tests/support/icon_bytes.h"
#include "tests/support/memory_platform.h"
#include "tests/support/test_paths.h"

namespace tesvarov::iconengine {
namespace {

using platform::FailureKind;
using testing::Bytes;
using testing::JoinPath;

// Puts the bytes under the scratch folder and returns the full path, so a test can then read that
// path through a real platform.
std::string WriteScratch(const std::string& name, const Bytes& bytes) {
  std::string path = JoinPath(testing::ScratchDir(), name);
  testing::WriteFileBytes(path, bytes);
  return path;
}

// Reads the file through the system platform, the way the program itself does.
platform::Result<IconImageSetPtr> ReadSystemFile(const std::string& path) {
  return ReadIcoFile(platform::PathSource(platform::SystemPlatform(), path));
}

TEST(ReadIcoFile, ReadsEveryImageInDirectoryOrder) {
  const Bytes first = testing::MakeDibImage({32, 32, 4}, 1);
  const Bytes second = testing::MakeDibImage({16, 16, 8}, 2);
  const Bytes third = testing::MakeDibImage({48, 48, 32}, 3);
  std::string path = WriteScratch("three.ico", testing::MakeIcoFile({first, second, third}));

  platform::Result<IconImageSetPtr> read = ReadSystemFile(path);
  ASSERT_TRUE(read.ok());
  const IconImageSet& set = **read;
  // The set records the path it was read from.
  EXPECT_STREQ(set.icoFileName, path.c_str());
  // A set read from an .ico file has no module name: it holds the empty string.
  EXPECT_STREQ(set.moduleFileName, "");
  ASSERT_EQ(set.imageCount, 3U);
  // The images must come back in directory order, each byte for byte as it was made.
  const Bytes* expected[] = {&first, &second, &third};
  for (uint32_t i = 0; i < 3; ++i) {
    ASSERT_EQ(set.images[i].byteCount, expected[i]->size());
    EXPECT_EQ(0, std::memcmp(set.images[i].bits.data(), expected[i]->data(), expected[i]->size()));
  }
  // Width and depth are taken from the image's own header; the third image was made 48×48 at 32
  // bits.
  EXPECT_EQ(set.images[2].width, 48);
  EXPECT_EQ(set.images[2].bitsPerPixel, 32U);
}

TEST(ReadIcoFile, CountZeroReadsNothingBehindTheHeader) {
  // The header reads reserved 0, type 1 and count 0 (16-bit little-endian). The two bytes after it
  // must never be read.
  std::string path = WriteScratch("empty.ico", {0, 0, 1, 0, 0, 0, 0xDE, 0xAD});
  testing::ForwardingPlatform watched;
  platform::Result<IconImageSetPtr> read = ReadIcoFile(platform::PathSource(watched, path));
  ASSERT_TRUE(read.ok());
  EXPECT_EQ((*read)->imageCount, 0U);
  // Only the header is read: with a count of zero the reader asks for nothing more.
  EXPECT_EQ(watched.bytesRead(), kIcoHeaderSize);
}

TEST(ReadIcoFile, ImagesOutOfOrderOrSharingBytesAreReadAsTheEntriesSay) {
  const Bytes a = testing::MakeDibImage({16, 16, 4}, 5);
  const Bytes b = testing::MakeDibImage({16, 16, 1}, 6);
  Bytes file = testing::MakeIcoFile({a, b});
  // Swap the offsets and make a third entry share the first image's bytes.
  const uint32_t offsetA = testing::Le32At(file, 6 + 12);
  const uint32_t offsetB = testing::Le32At(file, 22 + 12);
  // Keeps the 6-byte header and sets its count, at byte 4, to 3.
  Bytes reordered(file.begin(), file.begin() + 6);
  testing::PutLe16(reordered, 4, 3);
  auto appendEntry = [&](uint32_t size, uint32_t offset) {
    Bytes entry(16, 0x55);  // width, height and colours that disagree with the images
    testing::PutLe32(entry, 8, size);
    // Three entries instead of two push every image back by 16 bytes. For example, the first
    // image's offset of 38 becomes 54.
    testing::PutLe32(entry, 12, offset + 16);  // the directory grew by one entry
    reordered.insert(reordered.end(), entry.begin(), entry.end());
  };
  appendEntry(static_cast<uint32_t>(b.size()), offsetB);
  appendEntry(static_cast<uint32_t>(a.size()), offsetA);
  appendEntry(static_cast<uint32_t>(a.size()), offsetA);
  // Appends the image bytes, which began at 6 + 2·16 = 38 in the two-entry file.
  reordered.insert(reordered.end(), file.begin() + 38, file.end());

  platform::Result<IconImageSetPtr> read = ReadSystemFile(WriteScratch("reordered.ico", reordered));
  ASSERT_TRUE(read.ok());
  const IconImageSet& set = **read;
  ASSERT_EQ(set.imageCount, 3U);
  EXPECT_EQ(0, std::memcmp(set.images[0].bits.data(), b.data(), b.size()));
  EXPECT_EQ(0, std::memcmp(set.images[1].bits.data(), a.data(), a.size()));
  EXPECT_EQ(0, std::memcmp(set.images[2].bits.data(), a.data(), a.size()));
  // Image b was made at 1 bit per pixel, while its entry is filled with 0x55 bytes.
  EXPECT_EQ(set.images[0].bitsPerPixel, 1U);  // the image's header wins over the entry
}

TEST(ReadIcoFile, RefusesMalformedFilesSayingWhy) {
  const Bytes good = testing::MakeIcoFile({testing::MakeDibImage({32, 32, 4})});
  // Patches one little-endian field, 16 or 32 bits wide, in a copy of a valid one-image file.
  auto with = [&](size_t offset, uint32_t value, int width) {
    Bytes bytes = good;
    if (width == 2)
      testing::PutLe16(bytes, offset, static_cast<uint16_t>(value));
    else
      testing::PutLe32(bytes, offset, value);
    return bytes;
  };
  struct Case {
    const char* name;
    Bytes bytes;
    FailureKind kind;
  };
  // Field offsets: reserved at 0, type at 2, count at 4, entry byte count at 6 + 8 and entry
  // offset at 6 + 12. directory_cut keeps the header and only 9 of the entry's 16 bytes.
  const Case cases[] = {
      {"zero_bytes", {}, FailureKind::kTruncated},
      {"five_bytes", {0, 0, 1, 0, 1}, FailureKind::kTruncated},
      {"reserved_not_zero", with(0, 1, 2), FailureKind::kBadSignature},
      {"cursor_type", with(2, 2, 2), FailureKind::kBadSignature},
      {"count_3_with_one_entry", with(4, 3, 2), FailureKind::kTruncated},
      {"directory_cut", Bytes(good.begin(), good.begin() + 15), FailureKind::kTruncated},
      {"image_past_the_end", Bytes(good.begin(), good.end() - 1), FailureKind::kTruncated},
      {"offset_past_the_end", with(6 + 12, static_cast<uint32_t>(good.size()), 4),
       FailureKind::kTruncated},
      {"offset_2_pow_31_past_the_end", with(6 + 12, 0x80000000U, 4), FailureKind::kTruncated},
      {"lying_byte_count", with(6 + 8, 0xFFFFFFF0U, 4), FailureKind::kTruncated},
      {"count_65535_directory_missing", with(4, 65535, 2), FailureKind::kTruncated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = WriteScratch(std::string(c.name) + ".ico", c.bytes);
    testing::ForwardingPlatform watched;
    platform::Result<IconImageSetPtr> read = ReadIcoFile(platform::PathSource(watched, path));
    ASSERT_FALSE(read.ok());
    // On a mismatch, the failure's kind is printed as text.
    EXPECT_EQ(read.failure().kind, c.kind) << platform::FailureKindText(read.failure().kind);
    // Nothing is asked for beyond what the file holds.
    EXPECT_LE(watched.largestRead(), std::max<size_t>(c.bytes.size(), kIcoHeaderSize));
  }
}

// Reads are positioned with 64-bit offsets: an image anywhere in a file of
// any length is reached, also where its bytes cross 4 GiB.
TEST(ReadIcoFile, ImagesBeyondTwoGigabytesAreRead) {
  const Bytes image = testing::MakeDibImage({32, 32, 4}, 4);
  // 0xFFFFFF00 leaves only 256 bytes below 4 GiB, so the image, which is longer than that,
  // straddles the boundary.
  const uint64_t offsets[] = {0x80000000U, 0xFFFFFF00U};
  for (const uint64_t offset : offsets) {
    SCOPED_TRACE(offset);
    Bytes head = testing::MakeIcoFile({image});
    // Keeps only the header and one entry, and points the entry at the far offset.
    head.resize(kIcoHeaderSize + kIcoDirectoryEntrySize);
    testing::PutLe32(head, 6 + 12, static_cast<uint32_t>(offset));
    testing::MemoryPlatform memory;
    // The sparse file holds the header at its start and the image at the offset, and it ends where
    // the image ends.
    memory.Put("far.ico", testing::SparseBytes{head, image, offset, offset + image.size()});

    platform::Result<IconImageSetPtr> read = ReadIcoFile(platform::PathSource(memory, "far.ico"));
    ASSERT_TRUE(read.ok()) << platform::FailureKindText(read.failure().kind);
    ASSERT_EQ((*read)->imageCount, 1U);
    const IconImage& got = (*read)->images[0];
    ASSERT_EQ(got.byteCount, image.size());
    EXPECT_EQ(Bytes(got.bits.data(), got.bits.data() + got.byteCount), image);
    EXPECT_EQ(got.width, 32);
    // The gap between directory and image is never read: no single read is larger than the image.
    EXPECT_LE(memory.largestRead(), image.size());
  }
}

TEST(ReadIcoFile, MissingFileOrFolderSaysWhich) {
  platform::Result<IconImageSetPtr> missing =
      ReadSystemFile(JoinPath(testing::ScratchDir(), "missing.ico"));
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.failure().kind, FailureKind::kNotFound);
  // The system's own error code is kept beside the kind.
  EXPECT_NE(missing.failure().systemCode, 0U);

  platform::Result<IconImageSetPtr> folder = ReadSystemFile(testing::ScratchDir());
  ASSERT_FALSE(folder.ok());
  EXPECT_EQ(folder.failure().kind, FailureKind::kIsFolder);
}

// The Windows program reads an icon file alone (share mode 0), as it
// always has: a second opener meanwhile is told the file is in use. Linux
// holds no file against anyone.
TEST(ReadIcoFile, FileTheProgramHoldsIsInUseOnWindowsAlone) {
  std::string path =
      WriteScratch("held.ico", testing::MakeIcoFile({testing::MakeDibImage({16, 16, 4})}));
  platform::Result<platform::FileHandle> held =
      platform::SystemPlatform().OpenForReading(path.c_str());
  ASSERT_TRUE(held.ok());
  platform::Result<IconImageSetPtr> second = ReadSystemFile(path);
#ifdef _WIN32
  ASSERT_FALSE(second.ok());
  EXPECT_EQ(second.failure().kind, FailureKind::kInUse);
  EXPECT_EQ(second.failure().systemCode, 32U);  // ERROR_SHARING_VIOLATION
#else
  ASSERT_TRUE(second.ok());
  EXPECT_EQ((*second)->imageCount, 1U);
#endif
  // Closes the first handle. After that the file can be read on every platform.
  held->reset();
  EXPECT_TRUE(ReadSystemFile(path).ok());
}

// The header is read from the file's start however often it is asked for.
TEST(ReadIcoHeader, ReadsTheCountAtTheStart) {
  // The count is the 16-bit little-endian value at byte 4: 7 + 1·256 = 263. The byte after the
  // header is ignored.
  const Bytes bytes = {0, 0, 1, 0, 7, 1, 0xAB};
  const platform::MemorySource source(bytes, "header.ico");
  platform::Result<platform::FileHandle> file = source.OpenFile(platform::Sharing::kExclusive);
  ASSERT_TRUE(file.ok());
  for (int time = 0; time < 2; ++time) {
    platform::Result<uint32_t> count = ReadIcoHeader(**file);
    ASSERT_TRUE(count.ok());
    EXPECT_EQ(*count, 263U);
  }
}

}  // namespace
}  // namespace tesvarov::iconengine
