// The C API's own path from a group to the bytes it hands out, inside the
// library: the writers go to a sink, and a write the sink refuses reaches
// the caller as TESVAROV_WRITE_FAILED, never as a want of memory.
#include "capi/group_file.h"

#include <gtest/gtest.h>

#include "capi/failure_status.h"
#include "platform/memory_sink.h"
#include "tests/support/icon_bytes.h"
#include "tests/support/icon_image_loading.h"
#include "tests/support/recording_sink.h"

namespace tesvarov::capi {
namespace {

using platform::FailureKind;

// For both the .ico and the .bmp writer, each write that the full output takes is made to fail in
// turn, from the first to the last. Each failure must come back as TESVAROV_WRITE_FAILED, both as
// Report's answer and in the status it fills in.
TEST(CApiGroupFile, AWriteTheSinkRefusesIsAWriteFailure) {
  const iconengine::IconImageSetPtr set = testing::IconImageSetOf(
      {testing::MakeDibImage({32, 32, 4}), testing::MakePngLikeImage(48, 48, 8, 6)});
  for (const GroupFile file : {GroupFile::kIco, GroupFile::kBmp}) {
    testing::RecordingSink whole;
    ASSERT_TRUE(WriteGroupFile(file, *set, whole).ok());
    platform::MemorySink memory;
    ASSERT_TRUE(WriteGroupFile(file, *set, memory).ok());
    // Both sinks must receive the same bytes, so the pieces the recording sink holds give the
    // number of writes a full output takes.
    EXPECT_EQ(testing::Bytes(memory.bytes().begin(), memory.bytes().end()), whole.bytes());
    for (size_t failing = 1; failing <= whole.pieces().size(); ++failing) {
      // The trace names the format and which write fails, so a failing case can be told from the
      // others.
      SCOPED_TRACE(::testing::Message() << (file == GroupFile::kIco ? "ico" : "bmp") << ", write "
                                        << failing << " of " << whole.pieces().size() << " fails");
      testing::RecordingSink sink;
      sink.FailFromWrite(failing);
      const platform::Status written = WriteGroupFile(file, *set, sink);
      ASSERT_FALSE(written.ok());
      tesvarov_failure failure{};
      EXPECT_EQ(Report(&failure, written.failure()), TESVAROV_WRITE_FAILED);
      EXPECT_EQ(failure.status, TESVAROV_WRITE_FAILED);
    }
  }
}

// Creating, replacing, an existing target and a failed write all map to TESVAROV_WRITE_FAILED.
// Only a want of memory maps to TESVAROV_OUT_OF_MEMORY.
TEST(CApiGroupFile, WritingFailuresAndWantOfMemoryHaveStatusesOfTheirOwn) {
  const struct {
    FailureKind kind;
    tesvarov_status status;
  } cases[] = {
      {FailureKind::kWriteFailed, TESVAROV_WRITE_FAILED},
      {FailureKind::kCannotCreate, TESVAROV_WRITE_FAILED},
      {FailureKind::kCannotReplace, TESVAROV_WRITE_FAILED},
      {FailureKind::kAlreadyExists, TESVAROV_WRITE_FAILED},
      {FailureKind::kOutOfMemory, TESVAROV_OUT_OF_MEMORY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    EXPECT_EQ(StatusOf(platform::FailureOf(c.kind, 28)), c.status);
  }
}

// A .bmp of an empty group fails as TESVAROV_NO_IMAGE before any byte reaches the sink.
TEST(CApiGroupFile, AGroupWithoutImagesHasNoBitmap) {
  const iconengine::IconImageSetPtr empty = testing::IconImageSetOf({});
  testing::RecordingSink sink;
  const platform::Status written = WriteGroupFile(GroupFile::kBmp, *empty, sink);
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(StatusOf(written.failure()), TESVAROV_NO_IMAGE);
  EXPECT_EQ(sink.writes(), 0U);
}

}  // namespace
}  // namespace tesvarov::capi
