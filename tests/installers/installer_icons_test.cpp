// Installer databases as icon sources: the Icon table's rows in the order a
// user expects (the product's icon first), their bytes as wixl was given
// them, each readable by the engine, from every kind of source; and the
// failures of databases without icons or that cannot be read.
#include "installers/installer_icons.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "iconengine/icon_group_listing.h"
#include "platform/failure_text.h"
#include "platform/source.h"
#include "tests/support/file_bytes.h"
#include "tests/support/open_for_reading.h"
#include "tests/support/result_checks.h"
#include "tests/support/test_paths.h"

namespace tesvarov::installers {
namespace {

using platform::FailureKind;
using testing::FixturePath;

platform::PathSource OnSystem(const std::string& path) {
  return platform::PathSource(platform::Utf8SystemPlatform(), path);
}

std::vector<std::string> RowNames(const std::vector<InstallerIcon>& rows) {
  std::vector<std::string> names;
  names.reserve(rows.size());
  for (const InstallerIcon& row : rows) names.push_back(row.rowName);
  return names;
}

// What the engine reads in a row's bytes: its kind and its groups' image
// counts.
struct RowContent {
  iconengine::SourceKind kind = iconengine::SourceKind::kOther;
  std::vector<uint32_t> imageCounts;
};

RowContent ReadRow(const InstallerIcon& row) {
  const platform::MemorySource source(row.bytes.bytes(), row.rowName);
  const iconengine::IconGroupListing listing = iconengine::ListIconGroups(source);
  RowContent content;
  EXPECT_FALSE(listing.failure.has_value()) << row.rowName;
  content.kind = listing.kind;
  for (const iconengine::ListedGroup& group : listing.groups) {
    EXPECT_NE(group.set, nullptr) << row.rowName;
    if (group.set) content.imageCounts.push_back(group.set->imageCount);
  }
  return content;
}

TEST(InstallerIcons, RowsComeProductIconFirstWithTheBytesWixlWasGiven) {
  const struct {
    const char* fixture;
    std::vector<std::string> rows;
  } cases[] = {
      // The table's order is first.ico, product.ico, module.exe.
      {"installer/icons.msi", {"product.ico", "first.ico", "module.exe"}},
      {"installer/no-product-icon.msi", {"first.ico", "product.ico", "module.exe"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    const platform::Result<std::vector<InstallerIcon>> rows =
        ReadInstallerIcons(OnSystem(FixturePath(c.fixture)));
    ASSERT_TRUE(rows.ok()) << static_cast<int>(rows.failure().kind);
    ASSERT_EQ(RowNames(*rows), c.rows);
    for (const InstallerIcon& row : *rows) {
      const testing::Bytes given = testing::ReadFileBytes(FixturePath("installer/" + row.rowName));
      EXPECT_EQ(testing::Bytes(row.bytes.bytes().begin(), row.bytes.bytes().end()), given)
          << row.rowName;
    }
  }
}

TEST(InstallerIcons, EachRowOpensWithTheEngine) {
  const platform::Result<std::vector<InstallerIcon>> rows =
      ReadInstallerIcons(OnSystem(FixturePath("installer/icons.msi")));
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows->size(), 3U);
  // product.ico: 256 (PNG), 48, 16; first.ico: 32, 16; module.exe: one
  // group of 48 and 32.
  const RowContent product = ReadRow((*rows)[0]);
  EXPECT_EQ(product.kind, iconengine::SourceKind::kIconFile);
  EXPECT_EQ(product.imageCounts, std::vector<uint32_t>{3});
  const RowContent first = ReadRow((*rows)[1]);
  EXPECT_EQ(first.kind, iconengine::SourceKind::kIconFile);
  EXPECT_EQ(first.imageCounts, std::vector<uint32_t>{2});
  const RowContent module = ReadRow((*rows)[2]);
  EXPECT_EQ(module.kind, iconengine::SourceKind::kModule);
  EXPECT_EQ(module.imageCounts, std::vector<uint32_t>{2});
}

TEST(InstallerIcons, EveryKindOfSourceGivesTheSameRows) {
  const std::string path = FixturePath("installer/icons.msi");
  const testing::Bytes bytes = testing::ReadFileBytes(path);
  const testing::OpenForReading opened(path);
  const platform::Result<platform::DescriptorSource> descriptor =
      platform::DescriptorSource::Make(opened.descriptor(), "icons.msi");
  ASSERT_TRUE(descriptor.ok());
  const platform::MemorySource memory(bytes, "icons.msi");
  const platform::PathSource programPath(platform::SystemPlatform(), path);
  const platform::PathSource commandPath = OnSystem(path);
  const platform::Source* sources[] = {&programPath, &commandPath, &*descriptor, &memory};
  for (const platform::Source* source : sources) {
    const platform::Result<bool> installer = IsInstaller(*source);
    ASSERT_TRUE(installer.ok());
    EXPECT_TRUE(*installer);
    const platform::Result<std::vector<InstallerIcon>> rows = ReadInstallerIcons(*source);
    ASSERT_TRUE(rows.ok()) << static_cast<int>(rows.failure().kind);
    EXPECT_EQ(RowNames(*rows),
              (std::vector<std::string>{"product.ico", "first.ico", "module.exe"}));
  }
}

TEST(InstallerIcons, ToldByContentWhateverTheName) {
  const testing::Bytes msi = testing::ReadFileBytes(FixturePath("installer/icons.msi"));
  const testing::Bytes other =
      testing::ReadFileBytes(FixturePath("installer/broken/other-compound-file.bin"));
  const testing::Bytes ico = testing::ReadFileBytes(FixturePath("installer/product.ico"));
  const testing::Bytes module = testing::ReadFileBytes(FixturePath("installer/module.exe"));
  const testing::Bytes headerOnly(msi.begin(), msi.begin() + 512);
  const struct {
    const char* name;
    const testing::Bytes* bytes;
    bool installer;
  } cases[] = {
      {"setup.exe", &msi, true},
      {"no-extension", &msi, true},
      // A compound file of another class, as a Word document is.
      {"report.msi", &other, false},
      {"icon.msi", &ico, false},
      {"module.msi", &module, false},
      // The header alone: no root storage to say what it holds.
      {"header.msi", &headerOnly, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::Result<bool> installer = IsInstaller(platform::MemorySource(*c.bytes, c.name));
    ASSERT_TRUE(installer.ok());
    EXPECT_EQ(*installer, c.installer);
  }
}

TEST(InstallerIcons, FailuresNameTheirCause) {
  const struct {
    const char* fixture;
    FailureKind kind;
    const char* words;  // what the message says of the file, before any reason the reader gave
  } cases[] = {
      {"installer/no-icon-table.msi", FailureKind::kNoIconTable,
       "is an installer without an Icon table"},
      {"installer/empty-icon-table.msi", FailureKind::kNoIconGroups, "has no icon groups"},
      {"installer/broken/cut.msi", FailureKind::kBrokenInstaller,
       "is an installer database that cannot be read"},
      {"installer/broken/other-compound-file.bin", FailureKind::kBadSignature,
       "is not of a format that is read here"},
      {"installer/product.ico", FailureKind::kBadSignature, "is not of a format that is read here"},
      {"installer/missing.msi", FailureKind::kNotFound, "does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    const platform::Result<std::vector<InstallerIcon>> rows =
        ReadInstallerIcons(OnSystem(FixturePath(c.fixture)));
    const std::optional<platform::Failure> failure = testing::FailureIn(rows);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind, c.kind);
    const std::string expected = std::string("setup.msi ") + c.words;
    EXPECT_EQ(platform::FailureMessage("setup.msi", *failure).substr(0, expected.size()), expected);
  }
}

// The fuzzer's seeds and every input it failed on. One of them stops libmsi
// itself (a stream whose blocks are missing, opened as null and read): the
// reader's process must outlive it and, on Linux, say the database cannot
// be read.
TEST(InstallerIcons, HostileDatabasesAreReadOrRefusedForTheirBytes) {
  const std::string folder = FixturePath("hostile/installer");
  const std::vector<std::string> inputs = testing::FolderEntries(folder);
  ASSERT_FALSE(inputs.empty());
  for (const std::string& input : inputs) {
    if (input == "stamp") continue;
#ifdef _WIN32
    // Wine's msi.dll, which the Windows build calls in its own process,
    // stops on this one as libmsi does (a call through a null pointer while
    // it opens the database): it is not replayed there.
    if (input == "libmsi-crash-opening-database.msi") continue;
#endif
    SCOPED_TRACE(input);
    const platform::Result<std::vector<InstallerIcon>> rows =
        ReadInstallerIcons(OnSystem(testing::JoinPath(folder, input)));
    if (rows.ok()) {
      EXPECT_FALSE(rows->empty());
      continue;
    }
    const FailureKind kind = rows.failure().kind;
    EXPECT_TRUE(kind == FailureKind::kBrokenInstaller || kind == FailureKind::kNoIconTable ||
                kind == FailureKind::kBadSignature || kind == FailureKind::kTruncated)
        << static_cast<int>(kind);
#ifndef _WIN32
    // Wine's msi.dll reads that one as a database without an Icon table.
    if (input == "libmsi-stream-without-blocks.msi") {
      EXPECT_EQ(kind, FailureKind::kBrokenInstaller);
    }
#endif
  }
}

TEST(InstallerIcons, ReadersOnManyThreadsDoNotStopEachOther) {
  const testing::Bytes bytes = testing::ReadFileBytes(FixturePath("installer/icons.msi"));
  constexpr int kReaders = 8;
  std::vector<std::vector<std::string>> seen(kReaders);
  std::vector<std::thread> readers;
  readers.reserve(kReaders);
  for (int i = 0; i < kReaders; ++i) {
    readers.emplace_back([&bytes, &seen, i] {
      const platform::Result<std::vector<InstallerIcon>> rows =
          ReadInstallerIcons(platform::MemorySource(bytes, "icons.msi"));
      if (rows.ok()) seen[static_cast<size_t>(i)] = RowNames(*rows);
    });
  }
  for (std::thread& reader : readers) reader.join();
  for (const std::vector<std::string>& names : seen) {
    EXPECT_EQ(names, (std::vector<std::string>{"product.ico", "first.ico", "module.exe"}));
  }
}

#ifdef _WIN32
// The copy msi.dll opens is a temporary file of ours: none is left behind,
// whether the database was read or refused.
TEST(InstallerIcons, LeavesNoTemporaryFileBehind) {
  wchar_t folder[MAX_PATH + 1];
  ASSERT_NE(GetTempPathW(MAX_PATH + 1, folder), 0U);
  const auto stagedCopies = [&folder] {
    int count = 0;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((std::wstring(folder) + L"tsv*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return count;
    do {
      ++count;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return count;
  };
  const int before = stagedCopies();
  for (const char* fixture : {"installer/icons.msi", "installer/broken/cut.msi"}) {
    SCOPED_TRACE(fixture);
    const platform::Result<std::vector<InstallerIcon>> rows =
        ReadInstallerIcons(OnSystem(FixturePath(fixture)));
    static_cast<void>(rows.ok());
    EXPECT_EQ(stagedCopies(), before);
  }
}
#endif

}  // namespace
}  // namespace tesvarov::installers
