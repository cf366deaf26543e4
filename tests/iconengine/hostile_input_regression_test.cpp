// Replays the fuzz seeds and every input a fuzz target ever failed on
// through the same checks as the fuzz targets, on real files, so that a
// fault once found stays fixed on every platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "iconengine/ico_file_reader.h"
#include "platform/source.h"
#include "tests/support/file_bytes.h"
#include "tests/support/hostile_input_checks.h"
#include "tests/support/test_paths.h"

namespace tesvarov::testing {
namespace {

// An empty listing is flagged, so a missing or empty input folder cannot pass silently.
std::vector<std::string> InputsOf(const std::string& target) {
  std::vector<std::string> inputs = FolderEntries(FixturePath("hostile/" + target));
  EXPECT_FALSE(inputs.empty()) << "no inputs for " << target;
  return inputs;
}

// Inputs live under fixtures/hostile/<target>/<name>, one file per replayed input.
Bytes InputBytes(const std::string& target, const std::string& name) {
  return ReadFileBytes(FixturePath("hostile/" + target + "/" + name));
}

// Only the files the engine was asked to write may remain.
void ExpectOnlyFiles(const std::string& folder, std::vector<std::string> allowed) {
  // Only checks that nothing beyond the allowed names exists; an allowed file may still be absent.
  for (const std::string& name : FolderEntries(folder)) {
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), name), allowed.end())
        << "left behind: " << name;
  }
}

TEST(HostileInputs, IcoReaderAndWritersBehaveSoundly) {
  for (const std::string& name : InputsOf("ico_reader")) {
    SCOPED_TRACE(name);
    const std::string folder = ScratchDir();
    const std::string source = JoinPath(folder, "source.ico");
    const Bytes bytes = InputBytes("ico_reader", name);
    WriteFileBytes(source, bytes);

    platform::Platform& system = platform::SystemPlatform();
    const platform::Result<iconengine::IconImageSetPtr> read =
        iconengine::ReadIcoFile(platform::PathSource(system, source));
    // Each check returns an empty string on success and a description of what went wrong
    // otherwise.
    EXPECT_EQ(CheckIcoFileRead(bytes, read), "");
    // An input the reader refuses has only its refusal checked; the writers need a read set.
    if (!read) continue;
    iconengine::IconImageSet& set = **read;
    EXPECT_EQ(CheckIcoRewrite(system, set, JoinPath(folder, "written.ico")), "");
    // The .bmp write takes the first image, so a set with no images skips it.
    if (set.imageCount > 0) {
      EXPECT_EQ(CheckBmpWrite(system, set.images[0], JoinPath(folder, "written.bmp")), "");
    }
    // Reading and rewriting must leave the source file's bytes unchanged.
    EXPECT_EQ(ReadFileBytes(source), bytes);
    ExpectOnlyFiles(folder, {"source.ico", "written.ico", "written.bmp"});
  }
}

TEST(HostileInputs, ModuleReaderBehavesSoundly) {
  for (const std::string& name : InputsOf("module_reader")) {
    SCOPED_TRACE(name);
    const std::string source = JoinPath(ScratchDir(), "source.dll");
    WriteFileBytes(source, InputBytes("module_reader", name));
    // The module check runs on a copy in a fresh scratch folder, so every input starts from the
    // same state.
    EXPECT_EQ(CheckModuleIconGroups(platform::SystemPlatform(), source, 4), "");
  }
}

TEST(HostileInputs, ExtractionWritesWhatTheReadersRead) {
  for (const std::string& name : InputsOf("extract_file_icon")) {
    SCOPED_TRACE(name);
    const std::string folder = ScratchDir();
    const Bytes bytes = InputBytes("extract_file_icon", name);
    // An "MZ" start gets a .dll name and anything else an .ico name, since the extraction chooses
    // the reader from the path's last three letters.
    const bool looksLikeModule = bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z';
    ExtractionPaths paths;
    paths.source = JoinPath(folder, looksLikeModule ? "source.dll" : "source.ico");
    paths.icoTarget = JoinPath(folder, "first.ico");
    paths.bmpTarget = JoinPath(folder, "last.bmp");
    paths.beyondTarget = JoinPath(folder, "beyond.ico");
    WriteFileBytes(paths.source, bytes);
    EXPECT_EQ(CheckExtraction(platform::SystemPlatform(), paths), "");
    // beyond.ico is left out of the allowed names, so an extraction beyond the group count must
    // create no file.
    ExpectOnlyFiles(folder, {"source.dll", "source.ico", "first.ico", "last.bmp"});
  }
}

}  // namespace
}  // namespace tesvarov::testing
