// Our own reader of modules as data, on its own: hostile and broken files,
// and why each read of them fails.
#include "formats/modules/module_file.h"

#include "platform/failure_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "formats/dos_header.h"
#include "formats/modules/loaded_resources.h"
#include "formats/ne_layout.h"
#include "formats/pe_layout.h"
#include "iconengine/module_icon_group_reader.h"
#include "platform/source.h"
#include "tests/support/file_bytes.h"
#include "tests/support/icon_bytes.h"
#include "tests/support/result_checks.h"
#include "tests/support/test_paths.h"

namespace tesvarov::platform::modulefile {
namespace {

using testing::Bytes;
using testing::PutLe16;
using testing::PutLe32;

// A module's bytes: `head` at the file's start, `tail` at `tailAt`, zeros
// elsewhere up to `size`, so that a gigabyte of module costs nothing.
struct ModuleBytes {
  Bytes head;
  Bytes tail;
  uint64_t tailAt = 0;
  uint64_t size = 0;

  // NOLINTNEXTLINE(google-explicit-constructor): most modules are dense
  ModuleBytes(Bytes whole) : head(std::move(whole)), size(head.size()) {}
  ModuleBytes(Bytes start, Bytes end, uint64_t endAt, uint64_t length)
      : head(std::move(start)), tail(std::move(end)), tailAt(endAt), size(length) {}
};

// What the reads of a module asked for.
struct ReadCounts {
  uint64_t largest = 0;
  uint64_t total = 0;
};

// A failure the system might give: it must come back unchanged.
constexpr Failure kSystemFailure{FailureKind::kReadFailed, 1117, 0};

// The module's bytes as a file that counts its reads and, on request,
// fails to tell its length or fails every read that reaches `failReadsFrom`.
class TestFile final : public File {
 public:
  TestFile(ModuleBytes bytes, ReadCounts* counts, uint64_t failReadsFrom, bool failSize)
      : bytes_(std::move(bytes)),
        counts_(counts),
        failReadsFrom_(failReadsFrom),
        failSize_(failSize) {}

  Result<size_t> ReadAt(uint64_t offset, std::span<uint8_t> buffer) override {
    counts_->largest = std::max<uint64_t>(counts_->largest, buffer.size());
    const bool reachesTheFailure =
        offset >= failReadsFrom_ || failReadsFrom_ - offset < buffer.size();
    if (!buffer.empty() && reachesTheFailure) return kSystemFailure;
    if (offset >= bytes_.size) return size_t{0};
    const auto count = static_cast<size_t>(std::min<uint64_t>(buffer.size(), bytes_.size - offset));
    std::fill_n(buffer.begin(), count, uint8_t{0});
    CopyPiece(bytes_.head, 0, offset, buffer.first(count));
    CopyPiece(bytes_.tail, bytes_.tailAt, offset, buffer.first(count));
    counts_->total += count;
    return count;
  }
  Status Write(std::span<const uint8_t>) override { return FailureOf(FailureKind::kUnsupported); }
  Result<uint64_t> Size() override {
    if (failSize_) return kSystemFailure;
    return bytes_.size;
  }

 private:
  static void CopyPiece(const Bytes& piece, uint64_t pieceAt, uint64_t offset,
                        std::span<uint8_t> out) {
    const uint64_t from = std::max(offset, pieceAt);
    const uint64_t to = std::min(offset + out.size(), pieceAt + piece.size());
    if (from >= to) return;
    std::memcpy(&out[static_cast<size_t>(from - offset)],
                &piece[static_cast<size_t>(from - pieceAt)], static_cast<size_t>(to - from));
  }

  ModuleBytes bytes_;
  ReadCounts* counts_;
  uint64_t failReadsFrom_;
  bool failSize_;
};

struct Opening {
  ReadCounts* counts = nullptr;
  uint64_t failReadsFrom = UINT64_MAX;
  bool failSize = false;
};

FileHandle MakeFile(ModuleBytes bytes, const Opening& opening = {}) {
  static ReadCounts uncounted;
  return std::make_unique<TestFile>(std::move(bytes),
                                    opening.counts != nullptr ? opening.counts : &uncounted,
                                    opening.failReadsFrom, opening.failSize);
}

Result<ModuleHandle> Open(ModuleBytes bytes, const Opening& opening = {}) {
  return OpenModuleFile(MakeFile(std::move(bytes), opening));
}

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
constexpr uint32_t kSubdirectory = formats::kResourceEntryHighBit;
constexpr uint32_t kNamed = formats::kResourceEntryHighBit;
constexpr uint32_t kPeAt = 0x40;
constexpr uint32_t kOptionalAt = kPeAt + formats::kOptionalHeaderOffset;
constexpr uint32_t kOptionalSize = 240;
constexpr uint32_t kResourceDirectoryAt =
    kOptionalAt +
    formats::DataDirectoryOffset(formats::kPe32PlusMagic, formats::kResourceDataDirectoryIndex);
constexpr uint32_t kSectionTableAt = kOptionalAt + kOptionalSize;

// Where in the section the name and the target of a directory's entry are.
constexpr uint32_t EntryName(uint32_t directory, uint32_t index) {
  return directory + formats::kResourceDirectorySize + formats::kResourceEntrySize * index;
}
constexpr uint32_t EntryTarget(uint32_t directory, uint32_t index) {
  return EntryName(directory, index) + formats::kResourceEntryTargetOffset;
}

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
  PutLe16(section, at + formats::kResourceNamedEntriesOffset, named);
  PutLe16(section, at + formats::kResourceIdEntriesOffset, ids);
}
void PutEntry(Bytes& section, uint32_t directory, uint32_t index, uint32_t name, uint32_t target) {
  PutLe32(section, EntryName(directory, index), name);
  PutLe32(section, EntryTarget(directory, index), target);
}

Bytes ResourceSection() {
  Bytes section(0x200, 0);
  PutDirectory(section, kRoot, 0, 2);
  PutEntry(section, kRoot, 0, 3, kSubdirectory | kIconNames);
  PutEntry(section, kRoot, 1, 14, kSubdirectory | kGroupNames);
  PutDirectory(section, kIconNames, 0, 1);
  PutEntry(section, kIconNames, 0, 1, kSubdirectory | kIconLanguages);
  PutDirectory(section, kGroupNames, 1, 1);
  PutEntry(section, kGroupNames, 0, kNamed | kGroupNameText, kSubdirectory | kGroupLanguages);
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
  PutLe32(headers, formats::kNewHeaderOffsetAt, kPeAt);
  std::memcpy(&headers[kPeAt], "PE\0\0", 4);
  PutLe16(headers, kPeAt + 4, 0xAA64);  // ARM64: the machine does not matter
  PutLe16(headers, kPeAt + 4 + formats::kCoffNumberOfSectionsOffset, 1);
  PutLe16(headers, kPeAt + 4 + formats::kCoffSizeOfOptionalHeaderOffset, kOptionalSize);
  PutLe16(headers, kOptionalAt, formats::kPe32PlusMagic);
  PutLe32(headers, kOptionalAt + formats::kPe32PlusNumberOfRvaAndSizesOffset, 16);
  PutLe32(headers, kResourceDirectoryAt, kSectionRva);
  PutLe32(headers, kResourceDirectoryAt + 4, 0x200);
  std::memcpy(&headers[kSectionTableAt], ".rsrc", 5);
  PutLe32(headers, kSectionTableAt + formats::kSectionVirtualSizeOffset, 0x200);
  PutLe32(headers, kSectionTableAt + formats::kSectionVirtualAddressOffset, kSectionRva);
  PutLe32(headers, kSectionTableAt + formats::kSectionSizeOfRawDataOffset, 0x200);
  PutLe32(headers, kSectionTableAt + formats::kSectionPointerToRawDataOffset, sectionAt);
  return headers;
}

Bytes SmallModule() {
  Bytes module = Headers(kSectionAt);
  Bytes section = ResourceSection();
  module.insert(module.end(), section.begin(), section.end());
  return module;
}

// What a read gave: none when it succeeded, else the kind of its failure.
using Verdict = std::optional<FailureKind>;
constexpr Verdict kRead = std::nullopt;

// What the reader makes of an open module: the enumeration of its icon
// groups, and the loading of group 1 and of icon 1.
struct Outcome {
  Verdict groups;
  Verdict group;
  Verdict icon;

  bool operator==(const Outcome&) const = default;
};
constexpr Outcome kWhole{kRead, kRead, kRead};

void PrintTo(const Outcome& outcome, std::ostream* out) {
  auto text = [](Verdict verdict) { return verdict ? FailureKindText(*verdict) : "read"; };
  *out << "{groups " << text(outcome.groups) << ", group " << text(outcome.group) << ", icon "
       << text(outcome.icon) << "}";
}

Verdict VerdictOf(const Status& status) {
  if (status) return kRead;
  return status.failure().kind;
}
template <typename T>
Verdict VerdictOf(const Result<T>& result) {
  if (result) return kRead;
  return result.failure().kind;
}

bool CountName(const ResourceName&, void* context) {
  ++*static_cast<int*>(context);
  return true;
}

// Reads the module; an enumeration that fails must not have visited any
// name, and an icon that loads must be `icon` where that is given.
Outcome ReadModule(Module& module, std::span<const uint8_t> icon = {}) {
  Outcome outcome;
  int groups = 0;
  outcome.groups = VerdictOf(module.EnumerateNames(ResourceType::kGroupIcon, CountName, &groups));
  if (outcome.groups) {
    EXPECT_EQ(groups, 0) << "names visited before the enumeration failed";
  }
  outcome.group =
      VerdictOf(module.LoadResourceBytes(ResourceType::kGroupIcon, ResourceName::FromId(1)));
  const Result<std::span<const uint8_t>> iconBytes =
      module.LoadResourceBytes(ResourceType::kIcon, ResourceName::FromId(1));
  outcome.icon = VerdictOf(iconBytes);
  if (iconBytes && !icon.empty()) {
    EXPECT_TRUE(std::equal(iconBytes->begin(), iconBytes->end(), icon.begin(), icon.end()));
  }
  return outcome;
}

// Opens and reads the module: none when it does not open.
std::optional<Outcome> OpenAndRead(ModuleBytes bytes, ReadCounts* counts = nullptr) {
  Result<ModuleHandle> module = Open(std::move(bytes), {.counts = counts});
  if (!module) return std::nullopt;
  return ReadModule(**module, IconImage());
}

TEST(ModuleFile, WellFormedModuleReadsWithBoundedReads) {
  ReadCounts counts;
  Result<ModuleHandle> module = Open(SmallModule(), {.counts = &counts});
  ASSERT_TRUE(module);
  EXPECT_EQ(ReadModule(**module, IconImage()), kWhole);
  EXPECT_LE(counts.largest, IconImage().size());
  int groups = 0;
  ASSERT_TRUE((*module)->EnumerateNames(ResourceType::kGroupIcon, CountName, &groups));
  EXPECT_EQ(groups, 2);

  const struct {
    ResourceName name;
    Verdict expected;
  } lookups[] = {
      {ResourceName::FromText("grp"), kRead},
      {ResourceName::FromText("#1"), kRead},
      {ResourceName::FromText("GRP2"), FailureKind::kNoSuchResource},
      {ResourceName::FromText("#70000"), FailureKind::kNoSuchResource},
      {ResourceName::FromId(2), FailureKind::kNoSuchResource},
  };
  for (const auto& lookup : lookups) {
    SCOPED_TRACE(lookup.name.isInteger ? std::to_string(lookup.name.id) : lookup.name.text);
    const Result<std::span<const uint8_t>> bytes =
        (*module)->LoadResourceBytes(ResourceType::kGroupIcon, lookup.name);
    EXPECT_EQ(VerdictOf(bytes), lookup.expected);
    if (bytes) {
      EXPECT_EQ(bytes->size(), 20U);
    }
  }

  // A module handed in as bytes in memory is read by this reader too.
  const Bytes whole = SmallModule();
  Result<ModuleHandle> fromMemory = MemorySource(whole, "in-memory.dll").OpenModule();
  ASSERT_TRUE(fromMemory);
  EXPECT_EQ(ReadModule(**fromMemory, IconImage()), kWhole);
}

// Each patch breaks the resource section in one way; the lookups that pass
// through the broken part fail and say why, the others still work, and
// nothing reads more than the section holds.
TEST(ModuleFile, BrokenDirectoriesFailTheLookupsThroughThem) {
  using enum FailureKind;
  const struct {
    const char* what;
    uint32_t at;
    uint32_t value;
    bool wide;
    Outcome expected;
  } cases[] = {
      {"icon type missing", EntryName(kRoot, 0), 4, true, {kRead, kRead, kNoResources}},
      {"icon 1 missing", EntryName(kIconNames, 0), 2, true, {kRead, kRead, kNoSuchResource}},
      {"no icon language", kIconLanguages + 14, 0, false, {kRead, kRead, kNoSuchResource}},
      {"type directory loops to the root",
       EntryTarget(kRoot, 1),
       kSubdirectory | kRoot,
       true,
       {kDirectoryLoop, kDirectoryLoop, kRead}},
      {"language directory loops to the names",
       EntryTarget(kGroupNames, 1),
       kSubdirectory | kGroupNames,
       true,
       {kRead, kDirectoryLoop, kRead}},
      {"language directory overlaps the names",
       EntryTarget(kGroupNames, 1),
       kSubdirectory | (kGroupNames + 8),
       true,
       {kRead, kDirectoryLoop, kRead}},
      {"a fourth level of directories",
       EntryTarget(kIconLanguages, 0),
       kSubdirectory | kGroupLanguages,
       true,
       {kRead, kRead, kNoSuchResource}},
      {"data entry where the type's directory belongs",
       EntryTarget(kRoot, 1),
       kGroupData,
       true,
       {kNoResources, kNoResources, kRead}},
      {"root says 65535 entries", kRoot + 14, 0xFFFF, false, {kTruncated, kTruncated, kTruncated}},
      {"names say 65535 entries", kGroupNames + 14, 0xFFFF, false, {kTruncated, kTruncated, kRead}},
      {"name string outside the section",
       EntryName(kGroupNames, 0),
       kNamed | 0x7FFFFFF0,
       true,
       {kTruncated, kRead, kRead}},
      {"name string longer than the section",
       kGroupNameText,
       0xFFFF,
       false,
       {kTruncated, kRead, kRead}},
      {"subdirectory outside the section",
       EntryTarget(kIconNames, 0),
       kSubdirectory | 0x7FFFFFF0,
       true,
       {kRead, kRead, kTruncated}},
      {"data entry outside the section",
       EntryTarget(kIconLanguages, 0),
       0x7FFFFFF0,
       true,
       {kRead, kRead, kTruncated}},
      {"data address past the file", kIconData, 0xFFFFFFF0, true, {kRead, kRead, kTruncated}},
      {"data address outside every section", kIconData, 0x100, true, {kRead, kRead, kTruncated}},
      {"data size past the section", kIconData + 4, 0xFFFFFF00, true, {kRead, kRead, kTruncated}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t at = kSectionAt + c.at;
    ReadCounts counts;
    const std::optional<Outcome> outcome =
        OpenAndRead(c.wide ? WithLe32(SmallModule(), at, c.value)
                           : WithLe16(SmallModule(), at, static_cast<uint16_t>(c.value)),
                    &counts);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, c.expected);
    EXPECT_LE(counts.largest, 0x200U);
  }
}

// A text name that cannot be read is passed over by a lookup of another
// text name; when none matches, the answer is why it could not be read.
TEST(ModuleFile, LookupPastAnUnreadableNameSaysWhy) {
  Result<ModuleHandle> module =
      Open(WithLe32(SmallModule(), kSectionAt + EntryName(kGroupNames, 0), kNamed | 0x7FFFFFF0));
  ASSERT_TRUE(module);
  const Result<std::span<const uint8_t>> bytes =
      (*module)->LoadResourceBytes(ResourceType::kGroupIcon, ResourceName::FromText("GRP"));
  ASSERT_FALSE(bytes);
  EXPECT_EQ(bytes.failure().kind, FailureKind::kTruncated);
}

TEST(ModuleFile, BrokenHeadersDoNotOpenAndSayWhy) {
  using enum FailureKind;
  const Bytes text = {'h', 'e', 'l', 'l', 'o'};
  const struct {
    const char* what;
    Bytes module;
    FailureKind expected;
  } cases[] = {
      {"a few bytes of text", text, kBadSignature},
      {"no MZ", WithLe16(SmallModule(), 0, 0x5A4E), kBadSignature},
      {"MZ and no more", Bytes{'M', 'Z'}, kTruncated},
      {"new header past the end", WithLe32(SmallModule(), formats::kNewHeaderOffsetAt, 0xFFFFFFF0),
       kTruncated},
      {"no PE signature", WithLe32(SmallModule(), kPeAt, 0x00004550 + 1), kBadSignature},
      {"unknown optional header", WithLe16(SmallModule(), kOptionalAt, 0x30B), kBadHeader},
      {"optional header too short for its magic",
       WithLe16(SmallModule(), kPeAt + 4 + formats::kCoffSizeOfOptionalHeaderOffset, 1),
       kBadHeader},
      {"section table past the end",
       WithLe16(SmallModule(), kPeAt + 4 + formats::kCoffNumberOfSectionsOffset, 0xFFFF),
       kTruncated},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReadCounts counts;
    const Result<ModuleHandle> module = Open(c.module, {.counts = &counts});
    ASSERT_FALSE(module);
    EXPECT_EQ(module.failure(), FailureOf(c.expected));
    EXPECT_LE(counts.largest, 0xFFFFU * formats::kSectionHeaderSize);
  }
}

TEST(ModuleFile, ResourceDirectoryMissingOrOutsideTheFile) {
  using enum FailureKind;
  const struct {
    const char* what;
    uint32_t rva;
    FailureKind expected;
  } cases[] = {
      {"no resource directory", 0, kNoResources},
      {"directory outside every section", 0x5000, kTruncated},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<Outcome> outcome =
        OpenAndRead(WithLe32(SmallModule(), kResourceDirectoryAt, c.rva));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, (Outcome{c.expected, c.expected, c.expected}));
  }
  // Sections that lie beyond the file's end.
  Bytes headers = Headers(0x10000);
  const std::optional<Outcome> outcome = OpenAndRead(headers);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(*outcome, (Outcome{kTruncated, kTruncated, kTruncated}));
}

// A read the system refuses, and a length it cannot tell, come back as the
// system gave them, from whichever read met them.
TEST(ModuleFile, SystemFailuresAreCarriedAsGiven) {
  {
    const Result<ModuleHandle> module = Open(SmallModule(), {.failSize = true});
    ASSERT_FALSE(module);
    EXPECT_EQ(module.failure(), kSystemFailure);
  }
  {
    const Result<ModuleHandle> module = Open(SmallModule(), {.failReadsFrom = kPeAt});
    ASSERT_FALSE(module);
    EXPECT_EQ(module.failure(), kSystemFailure);
  }
  {
    Result<ModuleHandle> module = Open(SmallModule(), {.failReadsFrom = kSectionAt + kIconBytes});
    ASSERT_TRUE(module);
    EXPECT_EQ(ReadModule(**module), (Outcome{kRead, kRead, FailureKind::kReadFailed}));
    const Result<std::span<const uint8_t>> icon =
        (*module)->LoadResourceBytes(ResourceType::kIcon, ResourceName::FromId(1));
    ASSERT_FALSE(icon);
    EXPECT_EQ(icon.failure(), kSystemFailure);
  }
  {
    Result<ModuleHandle> module = Open(SmallModule(), {.failReadsFrom = kSectionAt});
    ASSERT_TRUE(module);
    Status listed = (*module)->EnumerateNames(ResourceType::kGroupIcon, CountName, nullptr);
    ASSERT_FALSE(listed);
    EXPECT_EQ(listed.failure(), kSystemFailure);
  }
}

// The bounded file and the kept copies on their own: the bytes not in the
// file, a signature that differs, and a resource beyond 4 GiB.
TEST(ModuleFile, BoundedReadsSayWhyTheyFail) {
  BoundedFile file(MakeFile(SmallModule()), SmallModule().size());
  uint8_t header[4] = {};
  EXPECT_TRUE(file.ReadSignedAt(0, header, "MZ"));
  EXPECT_EQ(testing::FailureIn(file.ReadSignedAt(kPeAt, header, "NE")),
            FailureOf(FailureKind::kBadSignature));
  EXPECT_EQ(testing::FailureIn(file.ReadExactlyAt(file.size() - 2, header)),
            FailureOf(FailureKind::kTruncated));
  EXPECT_EQ(testing::FailureIn(file.ReadExactlyAt(UINT64_MAX - 1, header)),
            FailureOf(FailureKind::kTruncated));

  constexpr uint64_t kFiveGigabytes = 5ULL << 30;
  BoundedFile huge(MakeFile(ModuleBytes(Bytes(16, 0), {}, 0, kFiveGigabytes + 16)),
                   kFiveGigabytes + 16);
  LoadedResources loaded;
  EXPECT_EQ(testing::FailureIn(loaded.ReadAndKeep(huge, 16, kFiveGigabytes)),
            FailureOf(FailureKind::kTooLarge));
  EXPECT_EQ(testing::FailureIn(loaded.ReadAndKeep(huge, 17, kFiveGigabytes)),
            FailureOf(FailureKind::kTruncated));
  const Result<std::span<const uint8_t>> kept = loaded.ReadAndKeep(huge, 8, 8);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->size(), 8U);
}

// Cut anywhere, the module either does not open or fails the lookups that
// need the missing bytes, each failure saying the module is cut short; it
// never reads past its end.
TEST(ModuleFile, TruncatedModuleFailsWhereBytesAreMissing) {
  const Bytes whole = SmallModule();
  const Verdict truncated = FailureKind::kTruncated;
  for (size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    ReadCounts counts;
    const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(length));
    Result<ModuleHandle> module = Open(cut, {.counts = &counts});
    if (!module) {
      EXPECT_EQ(module.failure(), FailureOf(FailureKind::kTruncated));
      EXPECT_LT(length, kSectionTableAt + formats::kSectionHeaderSize);
      continue;
    }
    const Outcome outcome = ReadModule(**module, IconImage());
    const bool iconThere = length >= kSectionAt + kIconBytes + IconImage().size();
    EXPECT_EQ(outcome.icon, iconThere ? kRead : truncated);
    for (Verdict verdict : {outcome.groups, outcome.group}) {
      EXPECT_TRUE(verdict == kRead || verdict == truncated);
    }
    if (length < kSectionAt + kGroupNames) {
      EXPECT_EQ(outcome.groups, truncated);
    }
    EXPECT_LE(counts.total, 4 * whole.size());
  }
}

// A gigabyte of module around one small icon: only the headers, the
// directory and the resources are read.
TEST(ModuleFile, CostFollowsTheDirectoryNotTheModuleSize) {
  constexpr uint64_t kGigabyte = 1ULL << 30;
  const auto sectionAt = static_cast<uint32_t>(kGigabyte - 0x1000);
  ReadCounts counts;
  EXPECT_EQ(OpenAndRead(ModuleBytes(Headers(sectionAt), ResourceSection(), sectionAt, kGigabyte),
                        &counts),
            kWhole);
  EXPECT_LE(counts.largest, IconImage().size());
  EXPECT_LT(counts.total, 4096U);
}

// The module above with its group naming RT_ICON 1 `entries` times and
// that icon `iconSize` bytes long: the image, then zeros.
ModuleBytes ModuleWithLargeGroup(uint32_t entries, uint32_t iconSize) {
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
  PutLe32(module, kResourceDirectoryAt + 4, sectionSize);
  PutLe32(module, kSectionTableAt + formats::kSectionVirtualSizeOffset, sectionSize);
  PutLe32(module, kSectionTableAt + formats::kSectionSizeOfRawDataOffset, sectionSize);
  module.insert(module.end(), section.begin(), section.end());
  return ModuleBytes(std::move(module), {}, 0, kSectionAt + uint64_t{sectionSize});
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
    Result<ModuleHandle> module = Open(ModuleWithLargeGroup(kEntriesThatFit, kIconSize));
    ASSERT_TRUE(module);
    const Result<iconengine::IconImageSetPtr> set =
        iconengine::ReadModuleIconGroup(**module, "large.dll", group);
    ASSERT_TRUE(set);
    EXPECT_EQ((*set)->imageCount, kEntriesThatFit);
    EXPECT_EQ((*set)->images[kEntriesThatFit - 1].byteCount, kIconSize);
  }
  {
    ReadCounts counts;
    Result<ModuleHandle> module =
        Open(ModuleWithLargeGroup(kEntriesThatFit + 1, kIconSize), {.counts = &counts});
    ASSERT_TRUE(module);
    const Result<iconengine::IconImageSetPtr> set =
        iconengine::ReadModuleIconGroup(**module, "large.dll", group);
    ASSERT_FALSE(set);
    EXPECT_EQ(set.failure().kind, FailureKind::kTooLarge);
    EXPECT_LE(counts.total, (kEntriesThatFit + 2) * uint64_t{kIconSize});
  }
}

// The NE icon library, byte by byte as in the fixtures: resource table
// right behind the header, two groups.
constexpr uint32_t kNeAt = 0x40;
constexpr uint32_t kNeTableAt = kNeAt + formats::kNeHeaderSize;

Bytes NeLibrary() {
  Bytes module(kNeTableAt, 0);
  module[0] = 'M';
  module[1] = 'Z';
  PutLe32(module, formats::kNewHeaderOffsetAt, kNeAt);
  module[kNeAt] = 'N';
  module[kNeAt + 1] = 'E';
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
  const uint32_t table = kNeTableAt - kNeAt;  // from the NE header
  PutLe16(module, kNeAt + formats::kNeResourceTableOffset, table);
  PutLe16(module, kNeAt + formats::kNeResidentNamesOffset,
          static_cast<uint16_t>(table + resources.size()));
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
  using enum FailureKind;
  {
    Result<ModuleHandle> module = OpenNeModuleFile(MakeFile(NeLibrary()));
    ASSERT_TRUE(module);
    // Its groups are GRP and 5: group 1 is not there.
    EXPECT_EQ(ReadModule(**module, IconImage()), (Outcome{kRead, kNoSuchResource, kRead}));
    const Result<std::span<const uint8_t>> bytes =
        (*module)->LoadResourceBytes(ResourceType::kGroupIcon, ResourceName::FromText("grp"));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 20U);
  }
  {
    const Result<ModuleHandle> module = OpenNeModuleFile(MakeFile(SmallModule()));
    ASSERT_FALSE(module) << "a PE module is not an NE module";
    EXPECT_EQ(module.failure(), FailureOf(kBadSignature));
  }
  {
    const Bytes library = NeLibrary();
    const Result<ModuleHandle> module = Open(Bytes(library.begin(), library.begin() + 0x60));
    ASSERT_FALSE(module) << "the NE header is cut short";
    EXPECT_EQ(module.failure(), FailureOf(kTruncated));
  }
  // Offsets in the file: the resource table starts with the shift; the icon
  // type's record follows, then the group type's two records.
  constexpr uint32_t kIconType = kNeTableAt + formats::kNeTypeInfosOffset;
  constexpr uint32_t kIconRecord = kIconType + formats::kNeTypeInfoSize;
  constexpr uint32_t kGroupRecords =
      kIconRecord + formats::kNeNameInfoSize + formats::kNeTypeInfoSize;
  constexpr uint32_t kTypesEnd = kGroupRecords + 2 * formats::kNeNameInfoSize;
  const struct {
    const char* what;
    uint32_t at;
    uint16_t value;
    Outcome expected;
  } cases[] = {
      {"no resource table",
       kNeAt + formats::kNeResidentNamesOffset,
       kNeTableAt - kNeAt,
       {kNoResources, kNoResources, kNoResources}},
      {"icon type missing", kIconType, 0x8004, {kRead, kNoSuchResource, kNoResources}},
      {"type count past the table", kIconType + 2, 0xFFFF, {kTruncated, kTruncated, kTruncated}},
      {"name offset past the table",
       kGroupRecords + 12 + 6,
       0x7FF0,
       {kTruncated, kNoSuchResource, kRead}},
      {"name longer than the table", kTypesEnd + 2, 0xFF, {kTruncated, kNoSuchResource, kRead}},
      {"data past the file", kIconRecord, 0xFFFF, {kRead, kNoSuchResource, kTruncated}},
      {"length past the file", kIconRecord + 2, 0xFFFF, {kRead, kNoSuchResource, kTruncated}},
      {"alignment shift of 40", kNeTableAt, 40, {kRead, kNoSuchResource, kBadHeader}},
      {"type list without its end", kTypesEnd, 0x8010, {kRead, kNoSuchResource, kRead}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReadCounts counts;
    const std::optional<Outcome> outcome =
        OpenAndRead(WithLe16(NeLibrary(), c.at, c.value), &counts);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, c.expected);
    EXPECT_LE(counts.largest, 0x10000U);
  }
}

// Random damage to modules never crashes, hangs or reads without bound:
// the one above, the NE library and two modules of the fixtures. What the
// bytes say is the only reason a read may fail.
TEST(ModuleFile, RandomDamageIsSurvived) {
  const Bytes sources[] = {
      SmallModule(), NeLibrary(),
      testing::ReadFileBytes(testing::FixturePath("module/three-groups-x64.dll")),
      testing::ReadFileBytes(testing::FixturePath("module/library.icl"))};
  using enum FailureKind;
  const auto fromTheBytes = [](Verdict verdict) {
    return !verdict || *verdict == kTruncated || *verdict == kBadSignature ||
           *verdict == kBadHeader || *verdict == kDirectoryLoop || *verdict == kNoResources ||
           *verdict == kNoSuchResource;
  };
  std::mt19937 random(20261211);
  for (const Bytes& whole : sources) {
    ASSERT_GT(whole.size(), kPeAt);
    for (int round = 0; round < 1500; ++round) {
      Bytes damaged = whole;
      const int flips = 1 + static_cast<int>(random() % 8);
      for (int i = 0; i < flips; ++i) {
        damaged[kPeAt + random() % (damaged.size() - kPeAt)] = static_cast<uint8_t>(random());
      }
      ReadCounts counts;
      Result<ModuleHandle> module = Open(damaged, {.counts = &counts});
      if (!module) {
        ASSERT_TRUE(fromTheBytes(module.failure().kind)) << round;
        continue;
      }
      const Outcome outcome = ReadModule(**module);
      ASSERT_TRUE(fromTheBytes(outcome.groups) && fromTheBytes(outcome.group) &&
                  fromTheBytes(outcome.icon))
          << round;
      ASSERT_LE(counts.largest, std::max<uint64_t>(whole.size(), uint64_t{0xFFFF} * 40)) << round;
    }
  }
}

}  // namespace
}  // namespace tesvarov::platform::modulefile
