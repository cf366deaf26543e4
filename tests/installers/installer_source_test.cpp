// An installer's rows read as a module's icon groups: each row's groups
// named by the row, their images those the row's own file gives the engine;
// a row that cannot be read keeps its own cause; an installer resolved by
// its content, whatever its name.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "iconengine/ico_file_reader.h"
#include "iconengine/icon_group_enumeration.h"
#include "iconengine/module_icon_group_reader.h"
#include "installers/installer_icons.h"
#include "platform/source.h"
#include "resolving/installer_module.h"
#include "resolving/resolution.h"
#include "tests/support/file_bytes.h"
#include "tests/support/test_paths.h"

namespace tesvarov::resolving {
namespace {

using platform::FailureKind;
using platform::ResourceName;
using testing::FixturePath;

// Builds one installer row from a name and file bytes. The buffer is allocated to exactly the byte
// count and then filled with a copy. An allocation that fails is recorded as a test failure, but
// the test goes on.
installers::InstallerIcon Row(const std::string& name, const testing::Bytes& bytes) {
  installers::InstallerIcon row;
  row.rowName = name;
  EXPECT_TRUE(row.bytes.Allocate(static_cast<uint32_t>(bytes.size())));
  std::copy(bytes.begin(), bytes.end(), row.bytes.data());
  return row;
}

// Turns names into comparable strings. Every integer name becomes "#", so integer names are
// compared only by being integers, never by their value.
std::vector<std::string> TextNames(const std::vector<ResourceName>& names) {
  std::vector<std::string> texts;
  texts.reserve(names.size());
  for (const ResourceName& name : names) texts.push_back(name.isInteger ? "#" : name.text);
  return texts;
}

// Both sets hold the same images, byte for byte.
void ExpectSameImages(const iconengine::IconImageSet& ours, const iconengine::IconImageSet& theirs,
                      const std::string& what) {
  // The counts are asserted first, so the loop below indexes both image arrays only within range.
  ASSERT_EQ(ours.imageCount, theirs.imageCount) << what;
  for (uint32_t i = 0; i < ours.imageCount; ++i) {
    const std::span<const uint8_t> a = ours.images[i].View().bytes();
    const std::span<const uint8_t> b = theirs.images[i].View().bytes();
    // The four-iterator form of std::equal also fails when the two images differ in length, not
    // only in content.
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << what << " image " << i;
  }
}

// The expected list shows how rows become groups. An icon-file row gives one group named by the
// row. A module row gives one group per icon group in its file: the first takes the row's name,
// and later ones take "row,N" with N counting from 1. Groups keep the order of the rows, so the
// three-group library yields "app.dll", "app.dll,1" and "app.dll,2".
TEST(InstallerModule, RowsGiveGroupsNamedByTheRowWithTheirFilesImages) {
  const testing::Bytes pe = testing::ReadFileBytes(FixturePath("module/three-groups-x64.dll"));
  const testing::Bytes ne = testing::ReadFileBytes(FixturePath("module/library.icl"));
  const testing::Bytes ico = testing::ReadFileBytes(FixturePath("ico/rgba32.ico"));
  std::vector<installers::InstallerIcon> rows;
  rows.push_back(Row("tool.ico", ico));
  rows.push_back(Row("app.dll", pe));
  rows.push_back(Row("old.icl", ne));
  platform::Result<platform::ModuleHandle> opened = OpenInstallerModule(rows);
  ASSERT_TRUE(opened);
  platform::Module& module = **opened;
  const platform::Result<std::vector<ResourceName>> names = iconengine::ListIconGroupNames(module);
  ASSERT_TRUE(names);
  EXPECT_EQ(TextNames(*names),
            (std::vector<std::string>{"tool.ico", "app.dll", "app.dll,1", "app.dll,2", "old.icl",
                                      "old.icl,1", "old.icl,2"}));

  // Each group against what the engine reads in the row's own file.
  struct Case {
    const char* group;
    const testing::Bytes* file;
    int rowGroup;  // from 0; -1 for an icon file
  };
  // "APP.DLL,2" is written in upper case and is still expected to read, so group names are looked
  // up without regard to case. A rowGroup of 2 pairs it with the file's third group.
  const Case cases[] = {{"tool.ico", &ico, -1}, {"app.dll", &pe, 0},   {"APP.DLL,2", &pe, 2},
                        {"old.icl", &ne, 0},    {"old.icl,1", &ne, 1}, {"old.icl,2", &ne, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    const platform::Result<iconengine::IconImageSetPtr> ours =
        iconengine::ReadModuleIconGroup(module, "rows", ResourceName::FromText(c.group));
    ASSERT_TRUE(ours);
    // The row's own bytes are wrapped as a separate source, so the engine reads that file on its
    // own terms, apart from the installer module.
    const platform::MemorySource file(*c.file, "file");
    // An icon-file row has no groups of its own to index, so its one group is compared with a
    // direct read of the icon file.
    if (c.rowGroup < 0) {
      const platform::Result<iconengine::IconImageSetPtr> theirs = iconengine::ReadIcoFile(file);
      ASSERT_TRUE(theirs);
      ExpectSameImages(**ours, **theirs, c.group);
      continue;
    }
    // For a module row, group N of the row is expected to match the Nth name in the file's own
    // group listing. So rowGroup 0 is the group the row's bare name stands for.
    platform::Result<platform::ModuleHandle> own = file.OpenModule();
    ASSERT_TRUE(own);
    const platform::Result<std::vector<ResourceName>> ownNames =
        iconengine::ListIconGroupNames(**own);
    ASSERT_TRUE(ownNames);
    const platform::Result<iconengine::IconImageSetPtr> theirs = iconengine::ReadModuleIconGroup(
        **own, "file", (*ownNames)[static_cast<size_t>(c.rowGroup)]);
    ASSERT_TRUE(theirs);
    ExpectSameImages(**ours, **theirs, c.group);
  }
}

// Opening the installer module must succeed even though three of its four rows are bad. Each bad
// row fails only its own group, and the good row after them still reads.
TEST(InstallerModule, ARowThatCannotBeReadFailsAloneWithItsCause) {
  const testing::Bytes ico = testing::ReadFileBytes(FixturePath("ico/rgba32.ico"));
  const testing::Bytes junk = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'c', 'o', 'n'};
  const testing::Bytes noIcon = testing::ReadFileBytes(FixturePath("module/no-icon-x64.dll"));
  // An icon file's header stating more entries than it holds.
  const testing::Bytes cut(ico.begin(), ico.begin() + 20);
  std::vector<installers::InstallerIcon> rows;
  rows.push_back(Row("junk", junk));
  rows.push_back(Row("cut.ico", cut));
  rows.push_back(Row("plain.dll", noIcon));
  rows.push_back(Row("good.ico", ico));
  platform::Result<platform::ModuleHandle> opened = OpenInstallerModule(rows);
  ASSERT_TRUE(opened);
  // The cause expected for the junk row comes from opening the same bytes as a module. The test
  // therefore fixes no kind of its own: the group must report whatever kind that module open
  // reports.
  const platform::Result<platform::ModuleHandle> junkAsModule =
      platform::MemorySource(junk, "junk").OpenModule();
  ASSERT_FALSE(junkAsModule);
  struct Case {
    const char* group;
    std::optional<FailureKind> failure;
  };
  // nullopt marks the one group that must read successfully; every other case names the failure
  // kind its read must carry.
  const Case cases[] = {{"junk", junkAsModule.failure().kind},
                        {"cut.ico", FailureKind::kTruncated},
                        {"plain.dll", FailureKind::kNoIconGroups},
                        {"good.ico", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    const platform::Result<iconengine::IconImageSetPtr> read =
        iconengine::ReadModuleIconGroup(**opened, "rows", ResourceName::FromText(c.group));
    // A read succeeds exactly when no failure is expected; only failed reads have their kind
    // compared.
    ASSERT_EQ(read.ok(), !c.failure.has_value());
    if (c.failure) {
      EXPECT_EQ(read.failure().kind, *c.failure);
    }
  }
}

// The installer's bytes are stored under a name with no installer extension. Resolving must still
// classify the file as an installer, with no icon index, and its module lists one group per icon
// row, in row order.
TEST(InstallerResolution, AnInstallerIsToldByItsContentAndReadAsItsRows) {
  const testing::Bytes msi = testing::ReadFileBytes(FixturePath("installer/icons.msi"));
  const std::string renamed = testing::JoinPath(testing::ScratchDir(), "setup.bin");
  testing::WriteFileBytes(renamed, msi);
  const ResolveOptions options{&platform::Utf8SystemPlatform(), platform::TextEncoding::kUtf8, ""};
  platform::Result<ResolvedSource, ResolveFailure> resolved = Resolve(renamed, options);
  ASSERT_TRUE(resolved);
  EXPECT_EQ(resolved->resolution.kind, ResolvedKind::kInstaller);
  EXPECT_EQ(resolved->resolution.file, renamed);
  EXPECT_FALSE(resolved->resolution.index.has_value());
  platform::Result<platform::ModuleHandle> module = resolved->source->OpenModule();
  ASSERT_TRUE(module);
  const platform::Result<std::vector<ResourceName>> names =
      iconengine::ListIconGroupNames(**module);
  ASSERT_TRUE(names);
  EXPECT_EQ(TextNames(*names),
            (std::vector<std::string>{"product.ico", "first.ico", "module.exe"}));

  // Each broken installer must fail to resolve with its own failure kind: a missing icon table, an
  // empty one, or a cut file. The failure's subject must be the exact path that was passed in.
  const std::pair<const char*, FailureKind> failures[] = {
      {"installer/no-icon-table.msi", FailureKind::kNoIconTable},
      {"installer/empty-icon-table.msi", FailureKind::kNoIconGroups},
      {"installer/broken/cut.msi", FailureKind::kBrokenInstaller}};
  for (const auto& [fixture, kind] : failures) {
    const platform::Result<ResolvedSource, ResolveFailure> failed =
        Resolve(FixturePath(fixture), options);
    ASSERT_FALSE(failed) << fixture;
    EXPECT_EQ(failed.failure().failure.kind, kind) << fixture;
    EXPECT_EQ(failed.failure().subject, FixturePath(fixture));
  }
}

}  // namespace
}  // namespace tesvarov::resolving
