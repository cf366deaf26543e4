// The typed core beside the command: sources told by their content, every
// group listed with its images, and one open of a module per extraction.
#include "iconengine/icon_group_listing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "iconengine/extraction.h"
#include "platform/source.h"
#include "tests/support/file_bytes.h"
#include "tests/support/forwarding_platform.h"
#include "tests/support/open_for_reading.h"
#include "tests/support/test_paths.h"

namespace tesvarov::iconengine {
namespace {

using testing::FixturePath;
using testing::JoinPath;

// Every image's bytes of a set, one after another.
testing::Bytes SetBytes(const IconImageSet& set) {
  testing::Bytes bytes;
  for (uint32_t i = 0; i < set.imageCount; ++i) {
    // Each image is appended whole, in the set's order, so two sets compare equal only if their
    // images match in order and content.
    const std::span<const uint8_t> image = set.images[i].View().bytes();
    bytes.insert(bytes.end(), image.begin(), image.end());
  }
  return bytes;
}

platform::PathSource OnSystem(const std::string& path) {
  return platform::PathSource(platform::SystemPlatform(), path);
}

// The fixture copied into the scratch folder under another name.
std::string CopiedAs(const std::string& fixture, const std::string& name) {
  std::string path = JoinPath(testing::ScratchDir(), name);
  testing::WriteFileBytes(path, testing::ReadFileBytes(FixturePath(fixture)));
  return path;
}

TEST(SourceKindByContent, TellsModulesAndIconFilesWhateverTheirNames) {
  // Each name deliberately disagrees with its content: a module is named like an icon file, an
  // icon file like an executable, and some names have no extension. Only the bytes decide the
  // kind.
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
    const platform::Result<SourceKind> kind =
        SourceKindByContent(OnSystem(CopiedAs(c.fixture, c.name)));
    ASSERT_TRUE(kind.ok());
    EXPECT_EQ(*kind, c.kind);
  }
  const std::string text = JoinPath(testing::ScratchDir(), "readme.exe");
  // The file starts with the two bytes a module starts with but holds nothing further, so it is
  // told as kOther, which is a success and not a failure.
  testing::WriteFileBytes(text, {'M', 'Z', 'n', 'o', 't', ' ', 'P', 'E'});
  const platform::Result<SourceKind> other = SourceKindByContent(OnSystem(text));
  ASSERT_TRUE(other.ok());
  EXPECT_EQ(*other, SourceKind::kOther);
  // A missing file is the one failure here, because telling the kind needs bytes to read.
  const platform::Result<SourceKind> missing =
      SourceKindByContent(OnSystem(JoinPath(testing::ScratchDir(), "missing.exe")));
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.failure().kind, platform::FailureKind::kNotFound);
}

TEST(ListIconGroups, EveryGroupOfAModuleInTheExtractionsOrder) {
  const IconGroupListing listing =
      ListIconGroups(OnSystem(CopiedAs("module/three-groups-x64.dll", "groups.cpl")));
  ASSERT_FALSE(listing.failure);
  EXPECT_EQ(listing.kind, SourceKind::kModule);
  ASSERT_EQ(listing.groups.size(), 3U);
  for (size_t i = 0; i < listing.groups.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(listing.groups[i].set);
    EXPECT_EQ(listing.groups[i].set->imageCount, 1U);
  }
  // The first group is the one that the extraction writes for group 1.
  const ListingOptions firstOnly{.kindRule = KindRule::kByName, .groupLimit = 1};
  // groupLimit 1 stops the listing after one group, and its label must equal the first label of
  // the unlimited listing.
  const IconGroupListing first =
      ListIconGroups(OnSystem(FixturePath("module/three-groups-x64.dll")), firstOnly);
  ASSERT_EQ(first.groups.size(), 1U);
  EXPECT_EQ(GroupLabel(first.groups[0]), GroupLabel(listing.groups[0]));
}

TEST(ListIconGroups, SaysWhyThereIsNothingToList) {
  const std::string folder = testing::ScratchDir();
  const std::string text = JoinPath(folder, "notes.txt");
  testing::WriteFileBytes(text, {'h', 'e', 'l', 'l', 'o'});
  const struct {
    std::string path;
    platform::FailureKind failure;
  } cases[] = {
      {JoinPath(folder, "missing.dll"), platform::FailureKind::kNotFound},
      {folder, platform::FailureKind::kIsFolder},
      {text, platform::FailureKind::kNotAnIconSource},
      {FixturePath("module/no-icon-x64.dll"), platform::FailureKind::kNoIconGroups},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const IconGroupListing listing = ListIconGroups(OnSystem(c.path));
    ASSERT_TRUE(listing.failure.has_value());
    EXPECT_EQ(listing.failure->kind, c.failure);
    EXPECT_TRUE(listing.groups.empty());
  }
  const IconGroupListing icon = ListIconGroups(OnSystem(FixturePath("ico/palette4.ico")));
  // An icon file lists as a single group labelled "-" rather than by a resource name.
  ASSERT_EQ(icon.groups.size(), 1U);
  EXPECT_EQ(GroupLabel(icon.groups[0]), "-");
}

// An icon file that the Windows program holds alone is in use, not broken;
// on Linux nothing is held against the listing.
TEST(ListIconGroups, AnIconFileTheProgramHoldsIsInUseOnWindows) {
  const std::string path = CopiedAs("ico/rgba32.ico", "held.ico");
  // held stays in scope to the end of the test, so the listing runs while this handle is open.
  const platform::Result<platform::FileHandle> held =
      platform::SystemPlatform().OpenForReading(path.c_str());
  ASSERT_TRUE(held.ok());
  const IconGroupListing listing = ListIconGroups(OnSystem(path));
#ifdef _WIN32
  ASSERT_TRUE(listing.failure.has_value());
  EXPECT_EQ(listing.failure->kind, platform::FailureKind::kInUse);
#else
  EXPECT_FALSE(listing.failure.has_value());
  ASSERT_EQ(listing.groups.size(), 1U);
  EXPECT_NE(listing.groups[0].set, nullptr);
#endif
}

// The same bytes give the same groups, whether they are named by a path,
// held in memory or read through a descriptor the caller opened.
TEST(ListIconGroups, EverySourceOfTheSameBytesListsAlike) {
  for (const char* fixture :
       {"module/three-groups-x64.dll", "module/library.icl", "ico/modern-im.ico"}) {
    SCOPED_TRACE(fixture);
    const std::string path = FixturePath(fixture);
    const testing::Bytes bytes = testing::ReadFileBytes(path);
    const IconGroupListing byPath = ListIconGroups(OnSystem(path));
    // The memory source gets the bytes read above together with the same path.
    const IconGroupListing inMemory = ListIconGroups(platform::MemorySource(bytes, path));
    // opened keeps the descriptor open for the whole iteration, across the descriptor source's
    // use; Make can fail, hence the assertion.
    testing::OpenForReading opened(path);
    platform::Result<platform::DescriptorSource> descriptor =
        platform::DescriptorSource::Make(opened.descriptor(), path);
    ASSERT_TRUE(descriptor.ok());
    const IconGroupListing throughDescriptor = ListIconGroups(*descriptor);
    ASSERT_FALSE(byPath.failure);
    // The path listing is the reference, and the other two sources must match it in kind, group
    // count, labels and every image byte.
    for (const IconGroupListing* other : {&inMemory, &throughDescriptor}) {
      EXPECT_FALSE(other->failure);
      EXPECT_EQ(other->kind, byPath.kind);
      ASSERT_EQ(other->groups.size(), byPath.groups.size());
      for (size_t i = 0; i < byPath.groups.size(); ++i) {
        EXPECT_EQ(GroupLabel(other->groups[i]), GroupLabel(byPath.groups[i]));
        ASSERT_TRUE(other->groups[i].set && byPath.groups[i].set);
        EXPECT_EQ(SetBytes(*other->groups[i].set), SetBytes(*byPath.groups[i].set));
      }
    }
  }
}

// Told by name or by content, a module is opened once; telling its kind by
// content opens nothing more.
TEST(Extract, OpensTheModuleOnce) {
  const std::string source = FixturePath("module/three-groups-x64.dll");
  const std::string target = JoinPath(testing::ScratchDir(), "out.ico");
  // The array is indexed by static_cast<int>(rule), so the two KindRule values must be 0 and 1.
  int opens[2] = {};
  for (const KindRule rule : {KindRule::kByName, KindRule::kByContent}) {
    // A fresh ForwardingPlatform per rule keeps its counts to this one extraction.
    testing::ForwardingPlatform watched;
    ExtractionRequest request;
    request.destination = Destination::kTargetFile;
    request.targetPath = target.c_str();
    request.groupNumber = 2;
    request.kindRule = rule;
    ExtractionReport report;
    // For this three-group fixture with group 2 asked for, Extract must return 3 and write the
    // target.
    EXPECT_EQ(Extract(platform::PathSource(watched, source), watched, request, &report), 3);
    EXPECT_TRUE(report.targetWritten);
    // moduleOpens must be 1 under both rules.
    EXPECT_EQ(watched.moduleOpens(), 1);
    opens[static_cast<int>(rule)] = watched.opens();
  }
  // opens() counts every open through the platform, module or not, and the by-content total must
  // equal the by-name total.
  EXPECT_EQ(opens[static_cast<int>(KindRule::kByContent)],
            opens[static_cast<int>(KindRule::kByName)]);
}

}  // namespace
}  // namespace tesvarov::iconengine
