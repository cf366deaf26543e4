// On Linux the writer replaces a target by renaming a new file over it; the
// target's permissions still decide, as they do on Windows: a file the user
// may not write to is left alone, and a replaced file keeps its mode.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "iconengine/ico_file_writer.h"
#include "tests/support/icon_bytes.h"
#include "tests/support/icon_image_loading.h"
#include "tests/support/test_paths.h"

namespace tesvarov::iconengine {
namespace {

using platform::FailureKind;
using testing::Bytes;
using testing::JoinPath;

constexpr uid_t kNobody = 65534;

// A write's outcome as a process's exit status: 0 when it wrote, else one
// more than its failure's kind. The values from kRunFailed up are the run's own.
constexpr int kWritten = 0;
constexpr int kRunFailed = 200;

int FailedWith(FailureKind kind) { return 1 + static_cast<int>(kind); }

int OutcomeOf(const platform::Status& written) {
  return written.ok() ? kWritten : FailedWith(written.failure().kind);
}

// Runs `write` as a user without privileges (root may write to any file).
int WriteUnprivileged(const std::function<platform::Status()>& write) {
  if (geteuid() != 0) return OutcomeOf(write());
  const pid_t child = fork();
  if (child == 0) {
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(kRunFailed);
    _exit(OutcomeOf(write()));
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return kRunFailed + 1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : kRunFailed + 2;
}

platform::Status WriteSystemFile(const IconImageSet& set, const std::string& path) {
  return WriteIcoFile(platform::SystemPlatform(), set, path.c_str());
}

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

TEST(WriteIcoFilePermissions, ReplacedTargetKeepsItsMode) {
  const std::string path = JoinPath(testing::ScratchDir(), "private.ico");
  testing::WriteFileBytes(path, {0, 0, 1, 0, 0, 0});
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  IconImageSetPtr set = testing::IconImageSetOf({testing::MakeDibImage({16, 16, 4})});
  ASSERT_TRUE(WriteSystemFile(*set, path).ok());
  EXPECT_GT(testing::ReadFileBytes(path).size(), 6U);
  EXPECT_EQ(ModeOf(path), 0640U);
}

TEST(WriteIcoFilePermissions, TargetTheUserMayNotWriteIsLeftAlone) {
  const std::string folder = testing::ScratchDir();
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);  // the temporary file may be made
  const Bytes previous = {0, 0, 1, 0, 0, 0};
  IconImageSetPtr set = testing::IconImageSetOf({testing::MakeDibImage({16, 16, 4})});

  const std::string locked = JoinPath(folder, "locked.ico");
  testing::WriteFileBytes(locked, previous);
  ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
  EXPECT_EQ(WriteUnprivileged([&] { return WriteSystemFile(*set, locked); }),
            FailedWith(FailureKind::kAccessDenied));
  EXPECT_EQ(testing::ReadFileBytes(locked), previous);
  EXPECT_EQ(ModeOf(locked), 0444U);

  // The same user replaces a file it may write to.
  const std::string open = JoinPath(folder, "open.ico");
  testing::WriteFileBytes(open, previous);
  ASSERT_EQ(chmod(open.c_str(), 0666), 0);
  EXPECT_EQ(WriteUnprivileged([&] { return WriteSystemFile(*set, open); }), kWritten);
  EXPECT_NE(testing::ReadFileBytes(open), previous);

  EXPECT_EQ(testing::FolderEntries(folder), (std::vector<std::string>{"locked.ico", "open.ico"}));
}

TEST(WriteIcoFilePermissions, FolderTheUserMayNotWriteKeepsThePreviousTarget) {
  const std::string folder = testing::ScratchDir();
  const Bytes previous = {0, 0, 1, 0, 0, 0};
  const std::string path = JoinPath(folder, "kept.ico");
  testing::WriteFileBytes(path, previous);
  ASSERT_EQ(chmod(path.c_str(), 0666), 0);  // the file itself could be written
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  IconImageSetPtr set = testing::IconImageSetOf({testing::MakeDibImage({16, 16, 4})});
  EXPECT_EQ(WriteUnprivileged([&] { return WriteSystemFile(*set, path); }),
            FailedWith(FailureKind::kCannotCreate));
  ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
  EXPECT_EQ(testing::ReadFileBytes(path), previous);
  EXPECT_EQ(testing::FolderEntries(folder), std::vector<std::string>{"kept.ico"});
}

}  // namespace
}  // namespace tesvarov::iconengine

#endif  // _WIN32
