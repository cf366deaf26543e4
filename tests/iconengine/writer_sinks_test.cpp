// The .ico and BMP writers write to any sink: a file that replaces its
// target, memory, a recording. Each gets the same bytes, in the same pieces
// (one write for each header word, directory entry and image), and the
// first write a sink refuses stops the writer with that sink's failure.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "iconengine/bmp_file_writer.h"
#include "iconengine/ico_file_writer.h"
#include "platform/memory_sink.h"
#include "tests/support/file_bytes.h"
#include "tests/support/forwarding_platform.h"
#include "tests/support/icon_bytes.h"
#include "tests/support/icon_image_loading.h"
#include "tests/support/recording_sink.h"
#include "tests/support/test_paths.h"

namespace tesvarov::iconengine {
namespace {

using platform::FailureKind;
using testing::Bytes;

// One writer, to a sink or to a file on a platform.
struct Writer {
  const char* name;
  platform::Status (*toSink)(const IconImageSet& set, platform::ByteSink& sink);
  platform::Status (*toFile)(platform::Platform& system, const IconImageSet& set,
                             const std::string& path);
  // The size of each write, in order.
  std::vector<size_t> (*pieces)(const IconImageSet& set);
};

std::vector<size_t> IcoPieces(const IconImageSet& set) {
  std::vector<size_t> sizes(3, 2);
  for (uint32_t i = 0; i < set.imageCount; ++i) sizes.push_back(16);
  for (uint32_t i = 0; i < set.imageCount; ++i) sizes.push_back(set.images[i].byteCount);
  return sizes;
}

// The file header with the BITMAPINFOHEADER, then the colour table and rows.
std::vector<size_t> BmpPieces(const IconImageSet& set) {
  return {14 + 40, set.images[0].andBits - 40};
}

const Writer kWriters[] = {
    {"ico", [](const IconImageSet& set, platform::ByteSink& sink) { return WriteIco(set, sink); },
     [](platform::Platform& system, const IconImageSet& set, const std::string& path) {
       return WriteIcoFile(system, set, path.c_str());
     },
     IcoPieces},
    {"bmp",
     [](const IconImageSet& set, platform::ByteSink& sink) {
       return WriteBmp(set.images[0], sink);
     },
     [](platform::Platform& system, const IconImageSet& set, const std::string& path) {
       return WriteBmpFile(system, path.c_str(), set.images[0]);
     },
     BmpPieces},
};

IconImageSetPtr ThreeImages() {
  return testing::IconImageSetOf({testing::MakeDibImage({32, 32, 4}, 5),
                                  testing::MakeDibImage({16, 16, 8, 1, 0, 777}, 6),
                                  testing::MakePngLikeImage(48, 48, 8, 6)});
}

TEST(WriterSinks, FileMemoryAndRecordingGetTheSameBytesInTheSamePieces) {
  const IconImageSetPtr set = ThreeImages();
  for (const Writer& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    testing::RecordingSink recorded;
    ASSERT_TRUE(writer.toSink(*set, recorded).ok());
    std::vector<size_t> sizes;
    for (const Bytes& piece : recorded.pieces()) sizes.push_back(piece.size());
    EXPECT_EQ(sizes, writer.pieces(*set));

    platform::MemorySink memory;
    ASSERT_TRUE(writer.toSink(*set, memory).ok());
    EXPECT_EQ(Bytes(memory.bytes().begin(), memory.bytes().end()), recorded.bytes());

    const std::string path = testing::JoinPath(testing::ScratchDir(), "sunk");
    testing::ForwardingPlatform counted;
    ASSERT_TRUE(writer.toFile(counted, *set, path).ok());
    EXPECT_EQ(testing::ReadFileBytes(path), recorded.bytes());
    EXPECT_EQ(static_cast<size_t>(counted.writes()), recorded.pieces().size())
        << "one write of the file for each piece";
  }
}

TEST(WriterSinks, TheFirstRefusedWriteStopsTheWriterWithItsFailure) {
  const IconImageSetPtr set = ThreeImages();
  for (const Writer& writer : kWriters) {
    const size_t pieces = writer.pieces(*set).size();
    for (size_t failing = 1; failing <= pieces; ++failing) {
      SCOPED_TRACE(::testing::Message() << writer.name << ", write " << failing << " fails");
      testing::RecordingSink sink;
      sink.FailFromWrite(failing);
      const platform::Status written = writer.toSink(*set, sink);
      ASSERT_FALSE(written.ok());
      EXPECT_EQ(written.failure().kind, FailureKind::kWriteFailed);
      EXPECT_EQ(sink.writes(), failing) << "nothing is written after the failure";
    }
  }
}

// What the writers refuse, they refuse before the sink sees a byte.
TEST(WriterSinks, RefusedSetsAndImagesWriteNothing) {
  platform::Result<IconImageSetPtr> tooManyImages = NewIconImageSet(65536);
  ASSERT_TRUE(tooManyImages.ok());
  testing::RecordingSink sink;
  const platform::Status ico = WriteIco(**tooManyImages, sink);
  ASSERT_FALSE(ico.ok());
  EXPECT_EQ(ico.failure().kind, FailureKind::kTooLarge);

  IconImage png;
  testing::LoadIconImage(&png, testing::MakePngLikeImage(32, 32, 8, 6));
  const platform::Status bmp = WriteBmp(png, sink);
  ASSERT_FALSE(bmp.ok());
  EXPECT_EQ(bmp.failure().kind, FailureKind::kNotWritableAsBmp);
  EXPECT_EQ(sink.writes(), 0U);
}

TEST(MemorySink, GrowsToHoldEveryWriteAndHandsItsBlockOver) {
  platform::MemorySink sink;
  Bytes expected;
  // Sizes below, at and across the doublings of the block.
  for (const size_t size :
       {size_t{0}, size_t{1}, size_t{255}, size_t{256}, size_t{1000}, size_t{70000}, size_t{3}}) {
    const Bytes piece(size, static_cast<uint8_t>(size));
    ASSERT_TRUE(sink.Write(piece).ok());
    expected.insert(expected.end(), piece.begin(), piece.end());
  }
  EXPECT_EQ(Bytes(sink.bytes().begin(), sink.bytes().end()), expected);
  size_t size = 0;
  uint8_t* block = sink.Release(&size);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(Bytes(block, block + size), expected);
  std::free(block);
  EXPECT_TRUE(sink.bytes().empty());
  EXPECT_EQ(sink.Release(&size), nullptr);
  EXPECT_EQ(size, 0U);
}

// A size no block can reach is refused before anything is allocated or
// copied, and what was written stays.
TEST(MemorySink, AWriteBeyondTheAddressSpaceIsOutOfMemory) {
  platform::MemorySink sink;
  const Bytes start = {1, 2, 3};
  ASSERT_TRUE(sink.Write(start).ok());
  const platform::Status huge = sink.Write({start.data(), SIZE_MAX / 2});
  ASSERT_FALSE(huge.ok());
  EXPECT_EQ(huge.failure().kind, FailureKind::kOutOfMemory);
  EXPECT_EQ(Bytes(sink.bytes().begin(), sink.bytes().end()), start);
}

}  // namespace
}  // namespace tesvarov::iconengine
