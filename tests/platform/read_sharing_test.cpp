// Whom the system's platforms let in beside a file they read. The Windows
// program's reads an icon file alone (share mode 0) and a module shared with
// other readers; the command's and the library's let every reader in. Linux
// holds no file against anyone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/file_bytes.h"
#include "tests/support/test_paths.h"

namespace tesvarov::platform {
namespace {

using testing::Bytes;

// The five ways a file is opened here: the program's, the command's and the library's platforms,
// plus the shared variant of the first two.
enum class Opener { kProgram, kProgramShared, kCommand, kCommandShared, kLibrary };

// Names an opener for the scoped trace, so a failing case shows which pair of opens it was.
const char* NameOf(Opener opener) {
  switch (opener) {
    case Opener::kProgram:
      return "the program's read";
    case Opener::kProgramShared:
      return "the program's shared read";
    case Opener::kCommand:
      return "the command's read";
    case Opener::kCommandShared:
      return "the command's shared read";
    case Opener::kLibrary:
      return "the library's read";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

Result<FileHandle> Open(Opener opener, const std::string& path) {
  switch (opener) {
    case Opener::kProgram:
      return SystemPlatform().OpenForReading(path.c_str());
    case Opener::kProgramShared:
      return SystemPlatform().OpenForSharedReading(path.c_str());
    case Opener::kCommand:
      return Utf8SystemPlatform().OpenForReading(path.c_str());
    case Opener::kCommandShared:
      return Utf8SystemPlatform().OpenForSharedReading(path.c_str());
    case Opener::kLibrary:
      return LibrarySystemPlatform().OpenForReading(path.c_str());
  }
  // Reached only for a value outside the enumerators; that open fails as unsupported.
  return FailureOf(FailureKind::kUnsupported);
}

// The buffer is one byte larger than the expected size, so a file holding more than expected reads
// back longer and fails the comparison. A failed read returns empty bytes, which never equal the
// written content.
Bytes ReadWhole(File& file, size_t size) {
  Bytes bytes(size + 1);
  Result<size_t> got = file.ReadAt(0, bytes);
  if (!got) return {};
  bytes.resize(*got);
  return bytes;
}

// On Windows, the second open is refused exactly when either opener is the program's plain read.
// Both orders are refused: a later plain read is refused after any open, and so is any open after
// it. Elsewhere every second open succeeds.
TEST(ReadSharing, SecondOpenerIsLetInUnlessTheProgramReadsAlone) {
  const std::string path = testing::JoinPath(testing::ScratchDir(), "shared.ico");
  // The content begins with the 0, 0, 1, 0 bytes an icon file starts with.
  const Bytes content = {0, 0, 1, 0, 0, 0, 'i', 'c', 'o', 'n', 's'};
  testing::WriteFileBytes(path, content);
  const struct {
    Opener first;
    Opener second;
    bool refusedOnWindows;
  } cases[] = {
      {Opener::kProgram, Opener::kProgram, true},
      {Opener::kProgram, Opener::kCommand, true},
      {Opener::kProgram, Opener::kLibrary, true},
      {Opener::kProgramShared, Opener::kProgram, true},
      {Opener::kCommand, Opener::kProgram, true},
      {Opener::kProgramShared, Opener::kProgramShared, false},
      {Opener::kProgramShared, Opener::kCommand, false},
      {Opener::kCommand, Opener::kProgramShared, false},
      {Opener::kCommand, Opener::kCommand, false},
      {Opener::kCommand, Opener::kCommandShared, false},
      {Opener::kCommand, Opener::kLibrary, false},
      {Opener::kLibrary, Opener::kLibrary, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(NameOf(c.first)) + ", then " + NameOf(c.second));
    // The first handle stays open while the second open is tried, so the result reflects sharing.
    // The handle closes at the end of each iteration, including on continue, so cases do not
    // affect one another.
    Result<FileHandle> first = Open(c.first, path);
    ASSERT_TRUE(first.ok());
    Result<FileHandle> second = Open(c.second, path);
#ifdef _WIN32
    if (c.refusedOnWindows) {
      ASSERT_FALSE(second.ok());
      // A refusal must carry the in-use kind, not some other failure.
      EXPECT_EQ(second.failure().kind, FailureKind::kInUse);
      continue;
    }
#endif
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(ReadWhole(**first, content.size()), content);
    EXPECT_EQ(ReadWhole(**second, content.size()), content);
  }
}

// Eight handles are held open at once, alternating between the command's and the library's reads.
// Each must then read all 4096 bytes.
TEST(ReadSharing, ManyReadersOfTheCommandAndTheLibraryAtOnce) {
  const std::string path = testing::JoinPath(testing::ScratchDir(), "many.ico");
  const Bytes content(4096, 0x5A);
  testing::WriteFileBytes(path, content);
  std::vector<FileHandle> readers;
  for (int i = 0; i < 8; ++i) {
    Result<FileHandle> reader = Open(i % 2 == 0 ? Opener::kCommand : Opener::kLibrary, path);
    ASSERT_TRUE(reader.ok()) << "reader " << i;
    readers.push_back(std::move(*reader));
  }
  for (FileHandle& reader : readers) EXPECT_EQ(ReadWhole(*reader, content.size()), content);
}

}  // namespace
}  // namespace tesvarov::platform
