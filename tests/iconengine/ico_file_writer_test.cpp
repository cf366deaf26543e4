/*
 * Checks WriteIcoFile: the six-byte header, then one 16-byte directory entry per image, then the
 * images back to back at the offsets IcoImageOffset reports. Entries are derived from each image's
 * own header, DIB or PNG. Most tests write through the system platform and compare the raw bytes
 * read back. Others read the result again with ReadIcoFile, or put a ForwardingPlatform in the way
 * to make a write, a create or the final replace fail. The rules checked are these: a failed write
 * leaves the previous target byte for byte, no temporary file remains in the folder, sets too
 * large for the format's 16- and 32-bit fields are refused, and each case ends with the right
 * FailureKind.
 */
#include "iconengine/ico_file_writer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "iconengine/ico_file_reader.h"
#include "tests/support/forwarding_platform.h"
#include "tests/support/icon_bytes.h"
#include "tests/support/icon_image_loading.h"
#include "tests/support/test_paths.h"

namespace tesvarov::iconengine {
namespace {

using platform::FailureKind;
using testing::Bytes;
using testing::JoinPath;

platform::Status WriteSystemFile(const IconImageSet& set, const std::string& path) {
  return WriteIcoFile(platform::SystemPlatform(), set, path.c_str());
}

platform::Result<IconImageSetPtr> ReadSystemFile(const std::string& path) {
  return ReadIcoFile(platform::PathSource(platform::SystemPlatform(), path));
}

// Uses EXPECT rather than ASSERT, so the caller still gets whatever the path holds when the write
// fails.
Bytes WriteAndRead(const IconImageSet& set, const std::string& path) {
  EXPECT_TRUE(WriteSystemFile(set, path).ok());
  return testing::ReadFileBytes(path);
}

TEST(WriteIcoFile, EmptySetGivesTheSixHeaderBytes) {
  // A set of zero images is valid. Writing it gives reserved 0, type 1 and count 0.
  platform::Result<IconImageSetPtr> set = NewIconImageSet(0);
  ASSERT_TRUE(set.ok());
  EXPECT_EQ(WriteAndRead(**set, JoinPath(testing::ScratchDir(), "empty.ico")),
            (Bytes{0, 0, 1, 0, 0, 0}));
}

TEST(WriteIcoFile, ImagesFollowTheDirectoryOneAfterAnother) {
  // 32×32 4-bit: 744 bytes; 32×32 8-bit: 2216; 48×48 32-bit: 9640.
  const std::vector<Bytes> images = {testing::MakeDibImage({32, 32, 4}),
                                     testing::MakeDibImage({32, 32, 8}),
                                     testing::MakeDibImage({48, 48, 32})};
  ASSERT_EQ(images[0].size(), 744U);
  ASSERT_EQ(images[1].size(), 2216U);
  ASSERT_EQ(images[2].size(), 9640U);
  IconImageSetPtr set = testing::IconImageSetOf(images);
  // Images start after 6 + 3·16 = 54 bytes. Each one then follows the last: 54 + 744 = 798, and
  // 798 + 2216 = 3014.
  EXPECT_EQ(IcoImageOffset(*set, 0), 54U);
  EXPECT_EQ(IcoImageOffset(*set, 1), 798U);
  EXPECT_EQ(IcoImageOffset(*set, 2), 3014U);

  Bytes file = WriteAndRead(*set, JoinPath(testing::ScratchDir(), "three.ico"));
  // The file ends with the last image, so nothing is padded or trailing.
  ASSERT_EQ(file.size(), 3014U + 9640U);
  const uint32_t offsets[] = {54, 798, 3014};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // In each entry, the byte count is 8 bytes in and the offset 12 bytes in.
    const size_t entry = 6 + 16 * i;
    EXPECT_EQ(testing::Le32At(file, entry + 8), images[i].size());
    EXPECT_EQ(testing::Le32At(file, entry + 12), offsets[i]);
    EXPECT_EQ(0, std::memcmp(file.data() + offsets[i], images[i].data(), images[i].size()));
  }
  // Bytes 6 and 7 are the first entry's width and height. Byte 6 + 32 is the third entry's width.
  EXPECT_EQ(file[6], 32);
  EXPECT_EQ(file[7], 32);
  EXPECT_EQ(file[6 + 32], 48);
}

TEST(WriteIcoFile, DirectoryEntryComesFromTheImageHeader) {
  struct Case {
    uint16_t bitCount;
    uint16_t planes;
    uint8_t colours;
  };
  // The colour byte fits 2 raised to bitCount·planes when that is below 256, and 0 otherwise. For
  // example, 4 bits and 0 planes give 2⁰ = 1, and 4 bits and 2 planes give 2⁸ = 256, which becomes
  // 0.
  const Case cases[] = {{1, 1, 2},  {2, 1, 4},  {4, 1, 16}, {8, 1, 0},
                        {24, 1, 0}, {32, 1, 0}, {4, 0, 1},  {4, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bitCount << " bits, " << c.planes << " planes");
    IconImageSetPtr set =
        testing::IconImageSetOf({testing::MakeDibImage({16, 16, c.bitCount, c.planes})});
    Bytes file = WriteAndRead(*set, JoinPath(testing::ScratchDir(), "colours.ico"));
    EXPECT_EQ(file[8], c.colours);
    // Byte 9 is reserved and is always written as 0; planes are at 10 and bit count at 12.
    EXPECT_EQ(file[9], 0);
    EXPECT_EQ(testing::Le16At(file, 10), c.planes);
    EXPECT_EQ(testing::Le16At(file, 12), c.bitCount);
  }
}

TEST(WriteIcoFile, Size256IsWrittenAsZero) {
  IconImageSetPtr set = testing::IconImageSetOf({testing::MakeDibImage({256, 256, 1})});
  Bytes file = WriteAndRead(*set, JoinPath(testing::ScratchDir(), "big.ico"));
  // Width and height each have one byte, so 256 is stored as 0.
  EXPECT_EQ(file[6], 0);
  EXPECT_EQ(file[7], 0);
}

TEST(WriteIcoFile, BiSizeImageIsWrittenAsZeroAndKeptInTheSet) {
  const Bytes image = testing::MakeDibImage({32, 32, 4, 1, 0, 0x12345678});
  IconImageSetPtr set = testing::IconImageSetOf({image});
  Bytes file = WriteAndRead(*set, JoinPath(testing::ScratchDir(), "sizeimage.ico"));
  // The single image starts after the 6-byte header and its 16-byte entry, at byte 22.
  Bytes written(file.begin() + 22, file.end());
  ASSERT_EQ(written.size(), image.size());
  // Offset 20 in a BITMAPINFOHEADER is biSizeImage. It is zeroed in the file only.
  EXPECT_EQ(testing::Le32At(written, 20), 0U);
  Bytes expected = image;
  testing::PutLe32(expected, 20, 0);
  EXPECT_EQ(written, expected);
  // The set's own image bytes are left as they were.
  EXPECT_EQ(0, std::memcmp(set->images[0].bits.data(), image.data(), image.size()));
}

TEST(WriteIcoFile, PngImageIsWrittenByteForByteWithItsOwnEntry) {
  const Bytes png = testing::MakePngLikeImage(256, 256, 8, 6);
  const Bytes dib = testing::MakeDibImage({16, 16, 4});
  IconImageSetPtr set = testing::IconImageSetOf({dib, png});
  Bytes file = WriteAndRead(*set, JoinPath(testing::ScratchDir(), "png.ico"));
  // The PNG is the second image, so its entry starts at 6 + 16.
  const size_t entry = 6 + 16;
  // Width, height and colour count are all 0 for this 256×256 PNG.
  EXPECT_EQ(file[entry], 0);
  EXPECT_EQ(file[entry + 1], 0);
  EXPECT_EQ(file[entry + 2], 0);
  EXPECT_EQ(testing::Le16At(file, entry + 4), 1);
  // PNG colour type 6 at 8 bits is RGBA, which gives a bit count of 32.
  EXPECT_EQ(testing::Le16At(file, entry + 6), 32);
  const uint32_t offset = testing::Le32At(file, entry + 12);
  // The PNG is written last and unchanged, with no field zeroed.
  ASSERT_EQ(file.size(), offset + png.size());
  EXPECT_EQ(0, std::memcmp(file.data() + offset, png.data(), png.size()));
}

TEST(WriteIcoFile, SmallerPngImageGivesItsOwnSizeAndDepthInItsEntry) {
  const Bytes png = testing::MakePngLikeImage(48, 32, 8, 2);  // RGB: 24 bits per pixel
  IconImageSetPtr set = testing::IconImageSetOf({png});
  Bytes file = WriteAndRead(*set, JoinPath(testing::ScratchDir(), "png48.ico"));
  const size_t entry = 6;
  EXPECT_EQ(file[entry], 48);
  EXPECT_EQ(file[entry + 1], 32);
  EXPECT_EQ(file[entry + 2], 0);
  EXPECT_EQ(testing::Le16At(file, entry + 4), 1);
  EXPECT_EQ(testing::Le16At(file, entry + 6), 24);
  EXPECT_EQ(testing::Le32At(file, entry + 8), png.size());
  ASSERT_EQ(file.size(), 22U + png.size());
  EXPECT_EQ(Bytes(file.begin() + 22, file.end()), png);
}

TEST(WriteIcoFile, ShortImageIsCopiedWithoutTouchingMissingBytes) {
  // Ten bytes are shorter than a BITMAPINFOHEADER. The writer copies exactly these bytes and reads
  // or writes nothing beyond them.
  IconImageSetPtr set = testing::IconImageSetOf({Bytes{40, 0, 0, 0, 16, 0, 0, 0, 32, 0}});
  Bytes file = WriteAndRead(*set, JoinPath(testing::ScratchDir(), "short.ico"));
  EXPECT_EQ(file.size(), 22U + 10U);
  EXPECT_EQ(Bytes(file.begin() + 22, file.end()), (Bytes{40, 0, 0, 0, 16, 0, 0, 0, 32, 0}));
}

// Through the program's platform and the command's, whose batches rewrite
// their targets (MoveFileExA and MoveFileExW on Windows).
TEST(WriteIcoFile, ReplacesALongerExistingFile) {
  const std::string folder = testing::ScratchDir();
  IconImageSetPtr set = testing::IconImageSetOf({testing::MakeDibImage({16, 16, 1})});
  for (platform::Platform* system :
       {&platform::SystemPlatform(), &platform::Utf8SystemPlatform()}) {
    const std::string path = JoinPath(folder, "existing.ico");
    // The old file is much longer, and none of its tail may survive.
    testing::WriteFileBytes(path, Bytes(100000, 0x77));
    ASSERT_TRUE(WriteIcoFile(*system, *set, path.c_str()).ok());
    // The new file holds 22 bytes of header and entry, then a 40-byte BITMAPINFOHEADER, a
    // two-colour palette of 8 bytes, and two 16-row masks of 4 bytes per row: 198 bytes.
    EXPECT_EQ(testing::ReadFileBytes(path).size(), 22U + 8U + 40U + 16U * 4U + 16U * 4U);
    // The folder holds only the target, so no temporary file is left.
    EXPECT_EQ(testing::FolderEntries(folder), std::vector<std::string>{"existing.ico"});
  }
}

TEST(WriteIcoFile, ReadWriteReadGivesTheSameImages) {
  const std::vector<Bytes> images = {testing::MakeDibImage({32, 32, 4}, 7),
                                     testing::MakeDibImage({16, 16, 8}, 8),
                                     testing::MakePngLikeImage(256, 256, 8, 6)};
  std::string folder = testing::ScratchDir();
  std::string original = JoinPath(folder, "original.ico");
  testing::WriteFileBytes(original, testing::MakeIcoFile(images));
  platform::Result<IconImageSetPtr> first = ReadSystemFile(original);
  ASSERT_TRUE(first.ok());
  std::string rewritten = JoinPath(folder, "rewritten.ico");
  ASSERT_TRUE(WriteSystemFile(**first, rewritten).ok());
  platform::Result<IconImageSetPtr> second = ReadSystemFile(rewritten);
  ASSERT_TRUE(second.ok());
  ASSERT_EQ((*second)->imageCount, 3U);
  // After a read, a write and a second read, each image matches the bytes it was built from.
  for (uint32_t i = 0; i < 3; ++i) {
    const IconImage& image = (*second)->images[i];
    ASSERT_EQ(image.byteCount, images[i].size());
    EXPECT_EQ(0, std::memcmp(image.bits.data(), images[i].data(), images[i].size()));
  }
}

TEST(WriteIcoFile, TargetEqualToSourceIsRewrittenFromMemory) {
  std::string path = JoinPath(testing::ScratchDir(), "same.ico");
  // The image's biSizeImage is 999. On the rewrite it becomes 0.
  const Bytes image = testing::MakeDibImage({16, 16, 4, 1, 0, 999});
  testing::WriteFileBytes(path, testing::MakeIcoFile({image}));
  platform::Result<IconImageSetPtr> set = ReadSystemFile(path);
  ASSERT_TRUE(set.ok());
  // The target is the file the set was read from. The images come from the set in memory.
  ASSERT_TRUE(WriteSystemFile(**set, path).ok());
  Bytes expected = image;
  testing::PutLe32(expected, 20, 0);
  Bytes file = testing::ReadFileBytes(path);
  EXPECT_EQ(Bytes(file.begin() + 22, file.end()), expected);
}

// Whatever goes wrong, the previous target survives byte for byte and no
// temporary file is left beside it.
TEST(WriteIcoFile, FailureLeavesThePreviousTargetAndNoTemporaryFile) {
  const Bytes previous = testing::MakeIcoFile({testing::MakeDibImage({16, 16, 1}, 9)});
  struct Case {
    const char* name;
    void (*arrange)(testing::ForwardingPlatform&);
    FailureKind kind;
  };
  // With two images, the header covers bytes 0–5, the directory bytes 6–37 and the first image
  // bytes 38–781. So failing after 3, 30 and 600 bytes breaks each part in turn.
  const Case cases[] = {
      {"disk_full_in_header", [](testing::ForwardingPlatform& p) { p.FailWritesAfter(3); },
       FailureKind::kWriteFailed},
      {"disk_full_in_directory", [](testing::ForwardingPlatform& p) { p.FailWritesAfter(30); },
       FailureKind::kWriteFailed},
      {"disk_full_in_an_image", [](testing::ForwardingPlatform& p) { p.FailWritesAfter(600); },
       FailureKind::kWriteFailed},
      {"rename_fails", [](testing::ForwardingPlatform& p) { p.FailReplace(); },
       FailureKind::kCannotReplace},
      {"cannot_create", [](testing::ForwardingPlatform& p) { p.FailCreate(); },
       FailureKind::kCannotCreate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string folder = testing::ScratchDir();
    std::string path = JoinPath(folder, "target.ico");
    testing::WriteFileBytes(path, previous);
    IconImageSetPtr set = testing::IconImageSetOf(
        {testing::MakeDibImage({32, 32, 4}), testing::MakeDibImage({16, 16, 8})});
    {
      // The platform is scoped so that it is destroyed before the target is read back.
      testing::ForwardingPlatform faulty;
      c.arrange(faulty);
      const platform::Status written = WriteIcoFile(faulty, *set, path.c_str());
      ASSERT_FALSE(written.ok());
      EXPECT_EQ(written.failure().kind, c.kind);
    }
    EXPECT_EQ(testing::ReadFileBytes(path), previous);
    EXPECT_EQ(testing::FolderEntries(folder), std::vector<std::string>{"target.ico"});
  }
}

// Offsets and the count are stored in 32 and 16 bits: a set beyond them is
// refused before anything is written. The records are never read here, so
// the large byte counts need no bytes behind them.
TEST(WriteIcoFile, SetThatDoesNotFitOneFileIsTooLarge) {
  // 65536 images is one more than a 16-bit count can hold.
  platform::Result<IconImageSetPtr> tooManyImages = NewIconImageSet(65536);
  platform::Result<IconImageSetPtr> tooManyBytes = NewIconImageSet(2);
  ASSERT_TRUE(tooManyImages.ok());
  ASSERT_TRUE(tooManyBytes.ok());
  (*tooManyBytes)->images[0].byteCount = 0x80000000U;
  (*tooManyBytes)->images[1].byteCount = 0x80000000U;
  for (const IconImageSet* set : {tooManyImages->get(), tooManyBytes->get()}) {
    SCOPED_TRACE(set->imageCount);
    const std::string folder = testing::ScratchDir();
    const platform::Status written = WriteSystemFile(*set, JoinPath(folder, "huge.ico"));
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.failure().kind, FailureKind::kTooLarge);
    // The folder stays empty: the set is refused before any file is created.
    EXPECT_TRUE(testing::FolderEntries(folder).empty());
  }
}

// The temporary file beside the target must not be what breaks the system's
// length limit: a target that the system can hold is written.
TEST(WriteIcoFile, TargetAtTheSystemsLengthLimitIsWritten) {
  const std::string folder = testing::ScratchDir();
#ifdef _WIN32
  // MAX_PATH counts the terminating zero.
  const size_t nameLength = 259 - (folder.size() + 1);
#else
  const size_t nameLength = 255;  // NAME_MAX
#endif
  ASSERT_GT(nameLength, 4U);
  const std::string name = std::string(nameLength - 4, 'n') + ".ico";
  // The name is made of n's plus ".ico", so the whole name is exactly nameLength long.
  const std::string path = JoinPath(folder, name);
  IconImageSetPtr set = testing::IconImageSetOf({testing::MakeDibImage({16, 16, 4})});
  EXPECT_TRUE(WriteSystemFile(*set, path).ok());
  EXPECT_EQ(testing::FolderEntries(folder), std::vector<std::string>{name});
  // The file at the limit can also be read back.
  platform::Result<IconImageSetPtr> reread = ReadSystemFile(path);
  ASSERT_TRUE(reread.ok());
  EXPECT_EQ((*reread)->imageCount, 1U);
}

TEST(WriteIcoFile, MissingFolderCannotBeCreatedIn) {
  std::string folder = testing::ScratchDir();
  IconImageSetPtr set = testing::IconImageSetOf({testing::MakeDibImage({16, 16, 4})});
  const platform::Status written =
      WriteSystemFile(*set, JoinPath(JoinPath(folder, "absent"), "x.ico"));
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.failure().kind, FailureKind::kCannotCreate);
  EXPECT_NE(written.failure().systemCode, 0U) << "the system's reason is kept";
  // Nothing is created in the existing folder either.
  EXPECT_TRUE(testing::FolderEntries(folder).empty());
}

#ifdef _WIN32
// The program holds a file it reads alone (share mode 0).
TEST(WriteIcoFile, TargetHeldOpenIsRefusedAndLeftAlone) {
  std::string folder = testing::ScratchDir();
  std::string path = JoinPath(folder, "held.ico");
  const Bytes previous = {0, 0, 1, 0, 0, 0};
  testing::WriteFileBytes(path, previous);
  platform::Result<platform::FileHandle> held =
      platform::SystemPlatform().OpenForReading(path.c_str());
  ASSERT_TRUE(held.ok());
  IconImageSetPtr set = testing::IconImageSetOf({testing::MakeDibImage({16, 16, 4})});
  const platform::Status written = WriteSystemFile(*set, path);
  ASSERT_FALSE(written.ok());
  // MoveFileExA refuses to replace a file that is open with
  // ERROR_ACCESS_DENIED, the code of a true refusal too; it is passed on.
  EXPECT_EQ(written.failure().kind, FailureKind::kAccessDenied);
  // The handle is released before the target is read back.
  held->reset();
  EXPECT_EQ(testing::ReadFileBytes(path), previous);
  EXPECT_EQ(testing::FolderEntries(folder), std::vector<std::string>{"held.ico"});
}
#else
// Linux holds no file against a writer: the new file is renamed over the
// target in one step, and readers who hold the old one, through any of the
// system's platforms, go on reading it whole.
TEST(WriteIcoFile, TargetIsReplacedUnderItsReadersWhoReadTheOldFileWhole) {
  const std::string folder = testing::ScratchDir();
  const std::string path = JoinPath(folder, "held.ico");
  const Bytes previous = testing::MakeIcoFile(
      {testing::MakeDibImage({32, 32, 8}, 3), testing::MakeDibImage({16, 16, 4})});
  IconImageSetPtr set = testing::IconImageSetOf({testing::MakeDibImage({48, 48, 32}, 5)});
  for (platform::Platform* writer :
       {&platform::SystemPlatform(), &platform::Utf8SystemPlatform()}) {
    testing::WriteFileBytes(path, previous);
    // One reader per platform, each opened on the old file before the write.
    std::vector<platform::FileHandle> readers;
    for (platform::Platform* system : {&platform::SystemPlatform(), &platform::Utf8SystemPlatform(),
                                       &platform::LibrarySystemPlatform()}) {
      platform::Result<platform::FileHandle> reader = system->OpenForReading(path.c_str());
      ASSERT_TRUE(reader.ok());
      readers.push_back(std::move(*reader));
    }
    Bytes start(6);
    // One reader has already read, so a handle in use is covered as well.
    ASSERT_TRUE(platform::ReadExactlyAt(*readers[0], 0, start).ok());

    ASSERT_TRUE(WriteIcoFile(*writer, *set, path.c_str()).ok());

    for (platform::FileHandle& reader : readers) {
      // The buffer is one byte longer than the old file, so a longer file would show. Each reader
      // must get exactly the old bytes.
      Bytes whole(previous.size() + 1);
      platform::Result<size_t> got = reader->ReadAt(0, whole);
      ASSERT_TRUE(got.ok());
      whole.resize(*got);
      EXPECT_EQ(whole, previous);
    }
    const Bytes now = testing::ReadFileBytes(path);
    ASSERT_GT(now.size(), 6U);
    // Byte 4 is the low byte of the count. Byte 6 is the first entry's width.
    EXPECT_EQ(now[4], 1);  // the new file's one image
    EXPECT_EQ(now[6], 48);
    EXPECT_EQ(testing::FolderEntries(folder), std::vector<std::string>{"held.ico"});
  }
}
#endif

}  // namespace
}  // namespace tesvarov::iconengine
