/*
 * Tests ReadIcoFile and ReadIcoHeader on .ico files written to the scratch folder. Images come
 * back in directory order with the bytes each entry points at, while malformed files, missing
 * paths and files held open give no set. A ForwardingPlatform lets the tests check the largest
 * read asked for against the file's size. MakeDibImage and MakeIcoFile build images and files, and
 * Le32At, PutLe16 and PutLe32 read and patch their little-endian fields.
 */
#include "iconengine/ico_file_reader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/forwarding_platform.h"
#include "tests/support/icon_bytes.h"
#include "tests/support/test_paths.h"

namespace tesvarov::iconengine {
namespace {

using testing::Bytes;
using testing::JoinPath;

// Writes the bytes to a file of that name in the scratch folder and returns its path.
std::string WriteScratch(const std::string& name, const Bytes& bytes) {
  std::string path = JoinPath(testing::ScratchDir(), name);
  testing::WriteFileBytes(path, bytes);
  return path;
}

// Three images of differing sizes and depths. The set keeps the file's path as icoFileName and
// leaves moduleFileName empty.
TEST(ReadIcoFile, ReadsEveryImageInDirectoryOrder) {
  const Bytes first = testing::MakeDibImage({32, 32, 4}, 1);
  const Bytes second = testing::MakeDibImage({16, 16, 8}, 2);
  const Bytes third = testing::MakeDibImage({48, 48, 32}, 3);
  std::string path = WriteScratch("three.ico", testing::MakeIcoFile({first, second, third}));

  IconImageSetPtr set = ReadIcoFile(path.c_str());
  ASSERT_TRUE(set);
  EXPECT_STREQ(set->icoFileName, path.c_str());
  EXPECT_STREQ(set->moduleFileName, "");
  ASSERT_EQ(set->imageCount, 3U);
  const Bytes* expected[] = {&first, &second, &third};
  for (uint32_t i = 0; i < 3; ++i) {
    ASSERT_EQ(set->images[i].byteCount, expected[i]->size());
    EXPECT_EQ(0, std::memcmp(set->images[i].bits.data(), expected[i]->data(), expected[i]->size()));
  }
  EXPECT_EQ(set->images[2].width, 48);
  EXPECT_EQ(set->images[2].bitsPerPixel, 32U);
}

TEST(ReadIcoFile, CountZeroReadsNothingBehindTheHeader) {
  testing::ForwardingPlatform watched;
  // A header with count 0 followed by two stray bytes. No read may be larger than two bytes, so
  // the header is read field by field and the stray bytes are never asked for.
  std::string path = WriteScratch("empty.ico", {0, 0, 1, 0, 0, 0, 0xDE, 0xAD});
  IconImageSetPtr set = ReadIcoFile(path.c_str());
  ASSERT_TRUE(set);
  EXPECT_EQ(set->imageCount, 0U);
  EXPECT_LE(watched.largestRead(), 2U);
}

TEST(ReadIcoFile, ImagesOutOfOrderOrSharingBytesAreReadAsTheEntriesSay) {
  const Bytes a = testing::MakeDibImage({16, 16, 4}, 5);
  const Bytes b = testing::MakeDibImage({16, 16, 1}, 6);
  Bytes file = testing::MakeIcoFile({a, b});
  // Swap the offsets and make a third entry share the first image's bytes.
  const uint32_t offsetA = testing::Le32At(file, 6 + 12);
  const uint32_t offsetB = testing::Le32At(file, 22 + 12);
  // The new file is the old six-byte header with its count set to 3, then three new entries, then
  // the old image bytes after the old two entries (6 + 2 * 16 = 38).
  Bytes reordered(file.begin(), file.begin() + 6);
  testing::PutLe16(reordered, 4, 3);
  auto appendEntry = [&](uint32_t size, uint32_t offset) {
    Bytes entry(16, 0x55);  // width, height and colours that disagree with the images
    testing::PutLe32(entry, 8, size);
    testing::PutLe32(entry, 12, offset + 16);  // the directory grew by one entry
    reordered.insert(reordered.end(), entry.begin(), entry.end());
  };
  appendEntry(static_cast<uint32_t>(b.size()), offsetB);
  appendEntry(static_cast<uint32_t>(a.size()), offsetA);
  appendEntry(static_cast<uint32_t>(a.size()), offsetA);
  reordered.insert(reordered.end(), file.begin() + 38, file.end());

  // The entries point at b, a and a again, so the set must hold those bytes in that order.
  IconImageSetPtr set = ReadIcoFile(WriteScratch("reordered.ico", reordered).c_str());
  ASSERT_TRUE(set);
  ASSERT_EQ(set->imageCount, 3U);
  EXPECT_EQ(0, std::memcmp(set->images[0].bits.data(), b.data(), b.size()));
  EXPECT_EQ(0, std::memcmp(set->images[1].bits.data(), a.data(), a.size()));
  EXPECT_EQ(0, std::memcmp(set->images[2].bits.data(), a.data(), a.size()));
  EXPECT_EQ(set->images[0].bitsPerPixel, 1U);  // the image's header wins over the entry
}

TEST(ReadIcoFile, RefusesMalformedFiles) {
  const Bytes good = testing::MakeIcoFile({testing::MakeDibImage({32, 32, 4})});
  // Returns a copy of the good file with a 2-byte (width 2) or 4-byte field at offset replaced by
  // value.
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
  };
  // Header fields sit at 0 (reserved), 2 (type) and 4 (count); the first entry's byte count is at
  // 6 + 8 and its offset at 6 + 12. The cut directory keeps 15 bytes, ending inside the first
  // entry, which runs to byte 22.
  const Case cases[] = {
      {"zero_bytes", {}},
      {"five_bytes", {0, 0, 1, 0, 1}},
      {"reserved_not_zero", with(0, 1, 2)},
      {"cursor_type", with(2, 2, 2)},
      {"count_3_with_one_entry", with(4, 3, 2)},
      {"directory_cut", Bytes(good.begin(), good.begin() + 15)},
      {"image_past_the_end", Bytes(good.begin(), good.end() - 1)},
      {"offset_past_the_end", with(6 + 12, static_cast<uint32_t>(good.size()), 4)},
      {"offset_2_pow_31", with(6 + 12, 0x80000000U, 4)},
      {"lying_byte_count", with(6 + 8, 0xFFFFFFF0U, 4)},
      {"count_65535_directory_missing", with(4, 65535, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ForwardingPlatform watched;
    EXPECT_FALSE(ReadIcoFile(WriteScratch(std::string(c.name) + ".ico", c.bytes).c_str()));
    // Nothing is asked for beyond what the file holds.
    EXPECT_LE(watched.largestRead(), std::max<size_t>(c.bytes.size(), 2));
  }
}

TEST(ReadIcoFile, MissingFileOrFolderGivesNone) {
  EXPECT_FALSE(ReadIcoFile(JoinPath(testing::ScratchDir(), "missing.ico").c_str()));
  // A folder's path gives no set, just as a missing file does.
  EXPECT_FALSE(ReadIcoFile(testing::ScratchDir().c_str()));
}

// While the platform's own handle holds the file, ReadIcoFile gives no set; once reset releases
// it, the same path reads.
TEST(ReadIcoFile, FileHeldByAnotherOpenerGivesNone) {
  std::string path =
      WriteScratch("held.ico", testing::MakeIcoFile({testing::MakeDibImage({16, 16, 4})}));
  platform::FileHandle held = platform::CurrentPlatform().OpenForReading(path.c_str());
  ASSERT_TRUE(held);
  EXPECT_FALSE(ReadIcoFile(path.c_str()));
  held.reset();
  EXPECT_TRUE(ReadIcoFile(path.c_str()));
}

// Count bytes 7, 1 read little-endian give 0x0107 = 263. The following read must return 0xAB,
// proving that the header read left the file just past its six bytes.
TEST(ReadIcoHeader, LeavesTheFileBehindTheHeader) {
  std::string path = WriteScratch("header.ico", {0, 0, 1, 0, 7, 1, 0xAB});
  platform::FileHandle file = platform::CurrentPlatform().OpenForReading(path.c_str());
  ASSERT_TRUE(file);
  EXPECT_EQ(ReadIcoHeader(*file), 263);
  uint8_t next = 0;
  uint32_t done = 0;
  ASSERT_TRUE(file->Read(&next, 1, &done));
  EXPECT_EQ(done, 1U);
  EXPECT_EQ(next, 0xAB);
}

}  // namespace
}  // namespace tesvarov::iconengine
