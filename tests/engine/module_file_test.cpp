// Our own reader of modules as data, on its own: hostile and broken files.
#include "platform/modulefile/module_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "iconengine/module_icon_group_reader.h"
#include "tests/support/file_bytes.h"
#include "tests/support/icon_bytes.h"
#include "tests/support/memory_platform.h"
#include "tests/support/test_paths.h"

namespace tesvarov::platform::modulefile {
namespace {

using testing::Bytes;
using testing::PutLe16;
using testing::PutLe32;
using testing::SparseBytes;

constexpr char kModulePath[] = "in-memory.dll";

// A PE32+ module with one section, .rsrc at RVA 0x1000, holding the icon
// group named both "GRP" and 1 (one entry: RT_ICON 1) and RT_ICON 1. The
// offsets below are those of the resource section, which starts in the file
// at kSectionAt (or wherever the caller puts it).
constexpr uint32_t kSectionAt = 0x200;
constexpr uint32_t kSectionRva = 0x1000;
constexpr uint32_t kRoot = 0x000;            // types 3 and 14
constexpr uint32_t kIconNames = 0x020;       // id 1
constexpr uint32_t kGroupNames = 0x038;      // "GRP", id 1
constexpr uint32_t kIconLanguages = 0x058;   // 0
constexpr uint32_t kGroupLanguages = 0x070;  // 0x409
constexpr uint32_t kIconData = 0x088;
constexpr uint32_t kGroupData = 0x098;
constexpr uint32_t kGroupNameText = 0x0A8;
constexpr uint32_t kGroupBytes = 0x0B0;
constexpr uint32_t kIconBytes = 0x0C8;
constexpr uint32_t kSubdirectory = 0x80000000;
constexpr uint32_t kPeAt = 0x40;
constexpr uint32_t kOptionalAt = kPeAt + 24;
constexpr uint32_t kSectionTableAt = kOptionalAt + 240;

// The module with one field overwritten.
Bytes WithLe16(Bytes module, uint32_t at, uint16_t value) {
  PutLe16(module, at, value);
  return module;
}
Bytes WithLe32(Bytes module, uint32_t at, uint32_t value) {
  PutLe32(module, at, value);
  return module;
}

const Bytes& IconImage() {
  static const Bytes image = testing::MakeDibImage({16, 16, 4}, 9);
  return image;
}

void PutDirectory(Bytes& section, uint32_t at, uint16_t named, uint16_t ids) {
  PutLe16(section, at + 12, named);
  PutLe16(section, at + 14, ids);
}
void PutEntry(Bytes& section, uint32_t directory, uint32_t index, uint32_t name, uint32_t target) {
  PutLe32(section, directory + 16 + 8 * index, name);
  PutLe32(section, directory + 16 + 8 * index + 4, target);
}

Bytes ResourceSection() {
  Bytes section(0x200, 0);
  PutDirectory(section, kRoot, 0, 2);
  PutEntry(section, kRoot, 0, 3, kSubdirectory | kIconNames);
  PutEntry(section, kRoot, 1, 14, kSubdirectory | kGroupNames);
  PutDirectory(section, kIconNames, 0, 1);
  PutEntry(section, kIconNames, 0, 1, kSubdirectory | kIconLanguages);
  PutDirectory(section, kGroupNames, 1, 1);
  PutEntry(section, kGroupNames, 0, 0x80000000 | kGroupNameText, kSubdirectory | kGroupLanguages);
  PutEntry(section, kGroupNames, 1, 1, kSubdirectory | kGroupLanguages);
  PutDirectory(section, kIconLanguages, 0, 1);
  PutEntry(section, kIconLanguages, 0, 0, kIconData);
  PutDirectory(section, kGroupLanguages, 0, 1);
  PutEntry(section, kGroupLanguages, 0, 0x409, kGroupData);
  const Bytes& image = IconImage();
  PutLe32(section, kIconData, kSectionRva + kIconBytes);
  PutLe32(section, kIconData + 4, static_cast<uint32_t>(image.size()));
  PutLe32(section, kGroupData, kSectionRva + kGroupBytes);
  PutLe32(section, kGroupData + 4, 6 + 14);
  PutLe16(section, kGroupNameText, 3);
  for (uint32_t i = 0; i < 3; ++i)
    PutLe16(section, kGroupNameText + 2 + 2 * i, static_cast<uint8_t>("GRP"[i]));
  PutLe16(section, kGroupBytes + 2, 1);
  PutLe16(section, kGroupBytes + 4, 1);
  PutLe32(section, kGroupBytes + 6 + 8, static_cast<uint32_t>(image.size()));
  PutLe16(section, kGroupBytes + 6 + 12, 1);
  std::copy(image.begin(), image.end(), section.begin() + kIconBytes);
  return section;
}

// The headers for a module whose resource section lies at `sectionAt`.
Bytes Headers(uint32_t sectionAt) {
  Bytes headers(kSectionAt, 0);
  headers[0] = 'M';
  headers[1] = 'Z';
  PutLe32(headers, 0x3C, kPeAt);
  std::memcpy(&headers[kPeAt], "PE\0\0", 4);
  PutLe16(headers, kPeAt + 4, 0xAA64);  // ARM64: the machine does not matter
  PutLe16(headers, kPeAt + 6, 1);
  PutLe16(headers, kPeAt + 20, 240);
  PutLe16(headers, kOptionalAt, 0x20B);
  PutLe32(headers, kOptionalAt + 108, 16);
  PutLe32(headers, kOptionalAt + 112 + 2 * 8, kSectionRva);
  PutLe32(headers, kOptionalAt + 112 + 2 * 8 + 4, 0x200);
  std::memcpy(&headers[kSectionTableAt], ".rsrc", 5);
  PutLe32(headers, kSectionTableAt + 8, 0x200);
  PutLe32(headers, kSectionTableAt + 12, kSectionRva);
  PutLe32(headers, kSectionTableAt + 16, 0x200);
  PutLe32(headers, kSectionTableAt + 20, sectionAt);
  return headers;
}

Bytes SmallModule() {
  Bytes module = Headers(kSectionAt);
  Bytes section = ResourceSection();
  module.insert(module.end(), section.begin(), section.end());
  return module;
}

bool CountName(const ResourceName&, void* context) {
  ++*static_cast<int*>(context);
  return true;
}

// What our reader makes of the module: -1 when it does not open, else the
// number of groups enumerated (-1 when the enumeration fails) and whether
// group 1 and its icon load as they should.
struct Outcome {
  int groups = -1;
  bool groupLoads = false;
  bool iconLoads = false;

  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
  *out << "{groups " << outcome.groups << ", group loads " << outcome.groupLoads << ", icon loads "
       << outcome.iconLoads << "}";
}

constexpr Outcome kWhole{.groups = 2, .groupLoads = true, .iconLoads = true};

Outcome ReadModule() {
  Outcome outcome;
  ModuleHandle module = OpenModuleFile(kModulePath);
  if (!module) return outcome;
  int groups = 0;
  if (module->EnumerateNames(ResourceType::kGroupIcon, CountName, &groups)) outcome.groups = groups;
  std::span<const uint8_t> bytes;
  outcome.groupLoads =
      module->LoadResourceBytes(ResourceType::kGroupIcon, ResourceName::FromId(1), &bytes) &&
      bytes.size() == 20;
  outcome.iconLoads =
      module->LoadResourceBytes(ResourceType::kIcon, ResourceName::FromId(1), &bytes) &&
      bytes.size() == IconImage().size() &&
      std::equal(bytes.begin(), bytes.end(), IconImage().begin());
  return outcome;
}

TEST(ModuleFile, WellFormedModuleReadsWithBoundedReads) {
  testing::MemoryPlatform memory(kModulePath, SmallModule());
  EXPECT_EQ(ReadModule(), kWhole);
  EXPECT_LE(memory.largestRead(), IconImage().size());
  ModuleHandle module = OpenModuleFile(kModulePath);
  ASSERT_TRUE(module);
  std::span<const uint8_t> bytes;
  EXPECT_TRUE(
      module->LoadResourceBytes(ResourceType::kGroupIcon, ResourceName::FromText("grp"), &bytes));
}

// Each patch breaks the resource section in one way; the lookups that pass
// through the broken part fail, the others still work, and nothing reads
// more than the section holds.
TEST(ModuleFile, BrokenDirectoriesFailTheLookupsThroughThem) {
  const struct {
    const char* what;
    uint32_t at;
    uint32_t value;
    bool wide;
    Outcome expected;
  } cases[] = {
      {"type directory loops to the root",
       kRoot + 16 + 8 + 4,
       kSubdirectory | kRoot,
       true,
       {-1, false, true}},
      {"language directory loops to the names",
       kGroupNames + 16 + 8 + 4,
       kSubdirectory | kGroupNames,
       true,
       {2, false, true}},
      {"language directory overlaps the names",
       kGroupNames + 16 + 8 + 4,
       kSubdirectory | (kGroupNames + 8),
       true,
       {2, false, true}},
      {"a fourth level of directories",
       kIconLanguages + 16 + 4,
       kSubdirectory | kGroupLanguages,
       true,
       {2, true, false}},
      {"data entry where a directory belongs",
       kRoot + 16 + 8 + 4,
       kGroupData,
       true,
       {-1, false, true}},
      {"root says 65535 entries", kRoot + 14, 0xFFFF, false, {-1, false, false}},
      {"names say 65535 entries", kGroupNames + 14, 0xFFFF, false, {-1, false, true}},
      {"name string outside the section",
       kGroupNames + 16,
       0x80000000 | 0x7FFFFFF0,
       true,
       {-1, true, true}},
      {"name string longer than the section", kGroupNameText, 0xFFFF, false, {-1, true, true}},
      {"subdirectory outside the section",
       kIconNames + 16 + 4,
       kSubdirectory | 0x7FFFFFF0,
       true,
       {2, true, false}},
      {"data entry outside the section",
       kIconLanguages + 16 + 4,
       0x7FFFFFF0,
       true,
       {2, true, false}},
      {"data address past the file", kIconData, 0xFFFFFFF0, true, {2, true, false}},
      {"data address outside every section", kIconData, 0x100, true, {2, true, false}},
      {"data size past the section", kIconData + 4, 0xFFFFFF00, true, {2, true, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t at = kSectionAt + c.at;
    testing::MemoryPlatform memory(
        kModulePath, c.wide ? WithLe32(SmallModule(), at, c.value)
                            : WithLe16(SmallModule(), at, static_cast<uint16_t>(c.value)));
    EXPECT_EQ(ReadModule(), c.expected);
    EXPECT_LE(memory.largestRead(), 0x200U);
  }
}

TEST(ModuleFile, BrokenHeadersDoNotOpen) {
  const struct {
    const char* what;
    uint32_t at;
    uint32_t value;
  } cases[] = {
      {"no MZ", 0, 0x5A4E},
      {"new header past the end", 0x3C, 0xFFFFFFF0},
      {"no PE signature", kPeAt, 0x00004550 + 1},
      {"unknown optional header", kOptionalAt, 0x30B},
      {"section table past the end", kPeAt + 4, 0xFFFF0000 | 0xAA64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::MemoryPlatform memory(kModulePath, WithLe32(SmallModule(), c.at, c.value));
    EXPECT_FALSE(OpenModuleFile(kModulePath));
    EXPECT_LE(memory.largestRead(), 0xFFFFU * 40U);
  }
}

TEST(ModuleFile, ModuleWithoutResourceDirectoryHasNoNames) {
  testing::MemoryPlatform memory(kModulePath,
                                 WithLe32(SmallModule(), kOptionalAt + 112 + 2 * 8, 0));
  EXPECT_EQ(ReadModule(), Outcome{});
}

// Cut anywhere, the module either does not open or fails the lookups that
// need the missing bytes; it never reads past its end.
TEST(ModuleFile, TruncatedModuleFailsWhereBytesAreMissing) {
  const Bytes whole = SmallModule();
  for (size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    testing::MemoryPlatform memory(kModulePath,
                                   Bytes(whole.begin(), whole.begin() + static_cast<long>(length)));
    const Outcome outcome = ReadModule();
    EXPECT_EQ(outcome.iconLoads, length >= kSectionAt + kIconBytes + IconImage().size());
    if (length < kSectionAt + kGroupNames) {
      EXPECT_EQ(outcome.groups, -1);
    }
    EXPECT_LE(memory.bytesRead(), 4 * whole.size());
  }
}

// A gigabyte of module around one small icon: only the headers, the
// directory and the resources are read.
TEST(ModuleFile, CostFollowsTheDirectoryNotTheModuleSize) {
  constexpr uint64_t kGigabyte = 1ULL << 30;
  const auto sectionAt = static_cast<uint32_t>(kGigabyte - 0x1000);
  testing::MemoryPlatform huge(
      kModulePath, SparseBytes{Headers(sectionAt), ResourceSection(), sectionAt, kGigabyte});
  EXPECT_EQ(ReadModule(), kWhole);
  EXPECT_LE(huge.largestRead(), IconImage().size());
  EXPECT_LT(huge.bytesRead(), 4096U);
}

// The module above with its group naming RT_ICON 1 `entries` times and
// that icon `iconSize` bytes long: the image, then zeros.
SparseBytes ModuleWithLargeGroup(uint32_t entries, uint32_t iconSize) {
  Bytes section = ResourceSection();
  const uint32_t groupSize = 6 + 14 * entries;
  const uint32_t iconAt = (kGroupBytes + groupSize + 15) & ~15U;
  const uint32_t sectionSize = (iconAt + iconSize + 0x1FF) & ~0x1FFU;
  const Bytes& image = IconImage();
  section.resize(std::max<size_t>(section.size(), iconAt + image.size()), 0);
  PutLe16(section, kGroupBytes + 4, static_cast<uint16_t>(entries));
  for (uint32_t i = 0; i < entries; ++i) {
    const uint32_t entry = kGroupBytes + 6 + 14 * i;
    PutLe32(section, entry + 8, iconSize);
    PutLe16(section, entry + 12, 1);
  }
  std::copy(image.begin(), image.end(), section.begin() + static_cast<std::ptrdiff_t>(iconAt));
  PutLe32(section, kGroupData + 4, groupSize);
  PutLe32(section, kIconData, kSectionRva + iconAt);
  PutLe32(section, kIconData + 4, iconSize);
  Bytes module = Headers(kSectionAt);
  PutLe32(module, kOptionalAt + 112 + 2 * 8 + 4, sectionSize);
  PutLe32(module, kSectionTableAt + 8, sectionSize);
  PutLe32(module, kSectionTableAt + 16, sectionSize);
  module.insert(module.end(), section.begin(), section.end());
  return SparseBytes{std::move(module), {}, 0, kSectionAt + uint64_t{sectionSize}};
}

// Every entry gets its own copy of its icon: a group that names one large
// icon over and over stops at the group budget instead of asking for
// gigabytes.
TEST(ModuleFile, GroupNamingOneLargeIconOftenStopsAtTheBudget) {
  constexpr uint32_t kIconSize = 1U << 20;
  constexpr auto kEntriesThatFit =
      static_cast<uint32_t>(iconengine::kLargestGroupBytes / kIconSize);
  const ResourceName group = ResourceName::FromId(1);
  {
    testing::MemoryPlatform memory(kModulePath, ModuleWithLargeGroup(kEntriesThatFit, kIconSize));
    iconengine::IconImageSetPtr set = iconengine::ReadModuleIconGroup(kModulePath, &group);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->imageCount, kEntriesThatFit);
    EXPECT_EQ(set->images[kEntriesThatFit - 1].byteCount, kIconSize);
  }
  {
    testing::MemoryPlatform memory(kModulePath,
                                   ModuleWithLargeGroup(kEntriesThatFit + 1, kIconSize));
    EXPECT_FALSE(iconengine::ReadModuleIconGroup(kModulePath, &group));
    EXPECT_LE(memory.bytesRead(), (kEntriesThatFit + 2) * uint64_t{kIconSize});
  }
}

// The NE icon library, byte by byte as in the fixtures: resource table
// right behind the header, two groups.
Bytes NeLibrary() {
  Bytes module(0x40 + 0x40, 0);
  module[0] = 'M';
  module[1] = 'Z';
  PutLe32(module, 0x3C, 0x40);
  module[0x40] = 'N';
  module[0x41] = 'E';
  const uint32_t table = 0x40;  // relative to the NE header
  const Bytes& image = IconImage();
  Bytes resources;
  auto put16 = [&](uint16_t v) {
    resources.push_back(static_cast<uint8_t>(v)), resources.push_back(static_cast<uint8_t>(v >> 8));
  };
  put16(0);  // alignment shift
  put16(0x8003);
  put16(1);
  put16(0), put16(0);
  put16(0x200), put16(static_cast<uint16_t>(image.size())), put16(0), put16(0x8001), put16(0),
      put16(0);
  put16(0x800E);
  put16(2);
  put16(0), put16(0);
  put16(0x180), put16(20), put16(0), put16(0x8005), put16(0), put16(0);
  put16(0x180), put16(20), put16(0), put16(56), put16(0), put16(0);
  put16(0);
  resources.push_back(3);
  resources.insert(resources.end(), {'G', 'R', 'P'});
  PutLe16(module, 0x40 + 0x24, table);
  PutLe16(module, 0x40 + 0x26, static_cast<uint16_t>(table + resources.size()));
  module.insert(module.end(), resources.begin(), resources.end());
  module.resize(0x180, 0);
  Bytes group(20, 0);
  PutLe16(group, 2, 1);
  PutLe16(group, 4, 1);
  PutLe16(group, 6 + 12, 1);
  module.insert(module.end(), group.begin(), group.end());
  module.resize(0x200, 0);
  module.insert(module.end(), image.begin(), image.end());
  return module;
}

TEST(ModuleFile, NeLibraryReadsAndSurvivesDamage) {
  {
    testing::MemoryPlatform memory(kModulePath, NeLibrary());
    // Its groups are GRP and 5: group 1 does not load.
    EXPECT_EQ(ReadModule(), (Outcome{.groups = 2, .groupLoads = false, .iconLoads = true}));
    ModuleHandle module = OpenNeModuleFile(kModulePath);
    ASSERT_TRUE(module);
    std::span<const uint8_t> bytes;
    EXPECT_TRUE(
        module->LoadResourceBytes(ResourceType::kGroupIcon, ResourceName::FromText("grp"), &bytes));
    EXPECT_EQ(bytes.size(), 20U);
  }
  {
    testing::MemoryPlatform memory(kModulePath, SmallModule());
    EXPECT_FALSE(OpenNeModuleFile(kModulePath)) << "a PE module is not an NE module";
  }
  // Offsets in the file: the resource table starts at 0x80 with the shift;
  // the icon type's record follows, then the group type's two records.
  constexpr uint32_t kTable = 0x80;
  constexpr uint32_t kIconRecord = kTable + 2 + 8;
  constexpr uint32_t kGroupRecords = kIconRecord + 12 + 8;
  const struct {
    const char* what;
    uint32_t at;
    uint16_t value;
    int groups;
    bool iconLoads;
  } cases[] = {
      {"type count past the table", kTable + 2 + 2, 0xFFFF, -1, false},
      {"name offset past the table", kGroupRecords + 12 + 6, 0x7FF0, -1, true},
      {"name longer than the table", kTable + 56, 0xFF, -1, true},
      {"data past the file", kIconRecord, 0xFFFF, 2, false},
      {"length past the file", kIconRecord + 2, 0xFFFF, 2, false},
      {"alignment shift of 40", kTable, 40, 2, false},
      {"type list without its end", kGroupRecords + 24, 0x8010, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::MemoryPlatform memory(kModulePath, WithLe16(NeLibrary(), c.at, c.value));
    const Outcome outcome = ReadModule();
    EXPECT_EQ(outcome.groups, c.groups);
    EXPECT_EQ(outcome.iconLoads, c.iconLoads);
    EXPECT_LE(memory.largestRead(), 0x10000U);
  }
}

// Random damage to modules never crashes, hangs or reads without bound:
// the one above, the NE library below and two modules of the fixtures.
TEST(ModuleFile, RandomDamageIsSurvived) {
  const Bytes sources[] = {
      SmallModule(), NeLibrary(),
      testing::ReadFileBytes(testing::FixturePath("module/three-groups-x64.dll")),
      testing::ReadFileBytes(testing::FixturePath("module/library.icl"))};
  std::mt19937 random(20261211);
  for (const Bytes& whole : sources) {
    ASSERT_GT(whole.size(), kPeAt);
    for (int round = 0; round < 1500; ++round) {
      Bytes damaged = whole;
      const int flips = 1 + static_cast<int>(random() % 8);
      for (int i = 0; i < flips; ++i) {
        damaged[kPeAt + random() % (damaged.size() - kPeAt)] = static_cast<uint8_t>(random());
      }
      testing::MemoryPlatform memory(kModulePath, damaged);
      ReadModule();
      ASSERT_LE(memory.largestRead(), std::max<uint64_t>(whole.size(), uint64_t{0xFFFF} * 40))
          << round;
    }
  }
}

}  // namespace
}  // namespace tesvarov::platform::modulefile
