// The typed core beside the command: sources told by their content, every
// group listed with its images, and one open of a module per extraction.
#include "iconengine/icon_group_listing.h"

#include <gtest/gtest.h>

#include <string>

#include "iconengine/extraction.h"
#include "tests/support/file_bytes.h"
#include "tests/support/forwarding_platform.h"
#include "tests/support/test_paths.h"

namespace tesvarov::iconengine {
namespace {

using testing::FixturePath;
using testing::JoinPath;

// The fixture copied into the scratch folder under another name.
std::string CopiedAs(const std::string& fixture, const std::string& name) {
  // Only the file name differs from the fixture; the bytes are copied unchanged, so a test can
  // show that the kind is told by content and not by the extension.
  std::string path = JoinPath(testing::ScratchDir(), name);
  testing::WriteFileBytes(path, testing::ReadFileBytes(FixturePath(fixture)));
  return path;
}

// Each case gives a name that misleads. A module is named like an icon file or given no extension,
// and an icon file is named like a module, yet the expected kind follows the fixture's bytes.
TEST(SourceKindByContent, TellsModulesAndIconFilesWhateverTheirNames) {
  const struct {
    const char* fixture;
    const char* name;
    SourceKind kind;
  } cases[] = {
      {"module/three-groups-x64.dll", "shell32.dll.mun", SourceKind::kModule},
      {"module/one-group-x86.exe", "setup", SourceKind::kModule},
      {"module/library.icl", "library.ico", SourceKind::kModule},
      {"ico/rgba32.ico", "picture.exe", SourceKind::kIconFile},
      {"ico/mono.ico", "no-extension", SourceKind::kIconFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SourceKindByContent(CopiedAs(c.fixture, c.name).c_str()), c.kind);
  }
  // The file begins with "MZ" but is named like a module and holds only eight bytes. Those two
  // bytes alone must not make it a module, so it is expected to be kOther.
  const std::string text = JoinPath(testing::ScratchDir(), "readme.exe");
  testing::WriteFileBytes(text, {'M', 'Z', 'n', 'o', 't', ' ', 'P', 'E'});
  EXPECT_EQ(SourceKindByContent(text.c_str()), SourceKind::kOther);
}

TEST(ListIconGroups, EveryGroupOfAModuleInTheExtractionsOrder) {
  const IconGroupListing listing =
      ListIconGroups(CopiedAs("module/three-groups-x64.dll", "groups.cpl").c_str());
  // The failure is asserted first, because the size and element checks below mean nothing for a
  // failed listing.
  ASSERT_EQ(listing.failure, ExtractionFailure::kNone);
  EXPECT_EQ(listing.kind, SourceKind::kModule);
  ASSERT_EQ(listing.groups.size(), 3U);
  for (size_t i = 0; i < listing.groups.size(); ++i) {
    SCOPED_TRACE(i);
    // This is an ASSERT and not an EXPECT, because the next line dereferences set and must not run
    // on null.
    ASSERT_TRUE(listing.groups[i].set);
    EXPECT_EQ(listing.groups[i].set->imageCount, 1U);
  }
  // The first group is the one that the extraction writes for group 1.
  const ListingOptions firstOnly{.kindRule = KindRule::kByName, .groupLimit = 1};
  // The by-name rule gets the fixture's own path, whose name ends in .dll. With groupLimit 1, its
  // single group's label must match the first group of the full listing, so the limit keeps the
  // earliest group.
  const IconGroupListing first =
      ListIconGroups(FixturePath("module/three-groups-x64.dll").c_str(), firstOnly);
  ASSERT_EQ(first.groups.size(), 1U);
  EXPECT_EQ(GroupLabel(first.groups[0]), GroupLabel(listing.groups[0]));
}

TEST(ListIconGroups, SaysWhyThereIsNothingToList) {
  const std::string folder = testing::ScratchDir();
  const std::string text = JoinPath(folder, "notes.txt");
  testing::WriteFileBytes(text, {'h', 'e', 'l', 'l', 'o'});
  const struct {
    std::string path;
    ExtractionFailure failure;
  } cases[] = {
      {JoinPath(folder, "missing.dll"), ExtractionFailure::kCannotOpenSource},
      {text, ExtractionFailure::kUnknownSourceKind},
      {FixturePath("module/no-icon-x64.dll"), ExtractionFailure::kNoIconGroups},
  };
  // Each failure kind must also leave groups empty, so callers never see partial results beside a
  // failure.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const IconGroupListing listing = ListIconGroups(c.path.c_str());
    EXPECT_EQ(listing.failure, c.failure);
    EXPECT_TRUE(listing.groups.empty());
  }
  // An icon file is not a module, yet it still lists as exactly one group, whose label is "-".
  const IconGroupListing icon = ListIconGroups(FixturePath("ico/palette4.ico").c_str());
  ASSERT_EQ(icon.groups.size(), 1U);
  EXPECT_EQ(GroupLabel(icon.groups[0]), "-");
}

// Told by name or by content, a module is opened once; telling its kind by
// content opens nothing more.
TEST(Extract, OpensTheModuleOnce) {
  const std::string source = FixturePath("module/three-groups-x64.dll");
  const std::string target = JoinPath(testing::ScratchDir(), "out.ico");
  // Each rule's integer value indexes this two-slot array, so the indexing relies on both rules
  // converting to 0 or 1.
  int opens[2] = {};
  for (const KindRule rule : {KindRule::kByName, KindRule::kByContent}) {
    // A fresh watcher is built on each pass, so its counts cover only the extraction made with
    // that pass's rule.
    testing::ForwardingPlatform watched;
    ExtractionRequest request;
    request.sourcePath = source.c_str();
    request.destination = Destination::kTargetFile;
    request.targetPath = target.c_str();
    request.groupNumber = 2;
    request.kindRule = rule;
    ExtractionReport report;
    EXPECT_EQ(Extract(request, &report), 3);
    EXPECT_TRUE(report.targetWritten);
    // Under both rules the module is opened exactly once. Telling the kind by content must
    // therefore reuse that open and not add a second one.
    EXPECT_EQ(watched.moduleOpens(), 1);
    opens[static_cast<int>(rule)] = watched.opens();
  }
  // The two passes must also match in total opens, so reading content to tell the kind costs no
  // extra file opens.
  EXPECT_EQ(opens[static_cast<int>(KindRule::kByContent)],
            opens[static_cast<int>(KindRule::kByName)]);
}

}  // namespace
}  // namespace tesvarov::iconengine
