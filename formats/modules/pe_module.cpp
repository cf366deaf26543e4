#include "formats/modules/pe_module.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "formats/byte_block.h"
#include "formats/byte_view.h"
#include "formats/modules/loaded_resources.h"
#include "formats/modules/resource_text.h"
#include "formats/modules/user_languages.h"
#include "formats/pe_layout.h"

namespace tesvarov::platform::modulefile {
namespace {

using formats::kResourceDirectorySize;
using formats::kResourceEntryHighBit;
using formats::kResourceEntrySize;

// Entries read together with their directory's header.
constexpr uint32_t kEntriesReadWithHeader = 4;
// Type, name and language: the loader's three levels.
constexpr int kLevels = 3;

struct Section {
  uint32_t virtualAddress;
  uint32_t rawSize;
  uint32_t rawOffset;
};

struct Entry {
  uint32_t name;    // high bit: offset of a name string; else the identifier
  uint32_t target;  // high bit: offset of a subdirectory; else of a data entry

  bool isNamed() const { return (name & kResourceEntryHighBit) != 0; }
  uint16_t id() const { return static_cast<uint16_t>(name); }
  uint32_t nameOffset() const { return name & ~kResourceEntryHighBit; }
  bool isDirectory() const { return (target & kResourceEntryHighBit) != 0; }
  uint32_t targetOffset() const { return target & ~kResourceEntryHighBit; }
};

// One directory's entries, decoded once, and the bytes of the directory in
// the resource section, to see whether a subdirectory overlaps one of its
// ancestors.
struct Directory {
  uint32_t start = 0;
  uint32_t end = 0;
  uint32_t entryCount = 0;
  std::unique_ptr<Entry[]> entries;

  const Entry& At(uint32_t i) const { return entries[i]; }
};

class PeModule final : public Module {
 public:
  PeModule(BoundedFile file, std::unique_ptr<Section[]> sections, uint32_t sectionCount,
           TextEncoding names)
      : file_(std::move(file)),
        sections_(std::move(sections)),
        sectionCount_(sectionCount),
        names_(names),
        preferredLanguages_(PreferredResourceLanguages()) {}

  // Places the resource directory: the section that holds its RVA bounds
  // every offset within it. A module without one has no resources; one
  // whose directory lies outside every section or the file has a directory
  // cut short.
  void LocateResources(uint32_t rootRva) {
    if (rootRva == 0) return;
    located_ = FailureOf(FailureKind::kTruncated);
    const Section* section = SectionHolding(rootRva, 0);
    if (section == nullptr) return;
    const uint64_t offset =
        static_cast<uint64_t>(section->rawOffset) + (rootRva - section->virtualAddress);
    if (offset >= file_.size()) return;
    uint64_t extent = section->virtualAddress + static_cast<uint64_t>(section->rawSize) - rootRva;
    if (extent > file_.size() - offset) extent = file_.size() - offset;
    rootOffset_ = offset;
    rootExtent_ = static_cast<uint32_t>(extent);
    located_ = Status::Ok();
  }

  Status EnumerateNames(ResourceType type, NameVisitor visitor, void* context) override {
    const Result<const Directory*> names = NameDirectory(type);
    if (!names) return names.failure();
    const Directory& directory = **names;
    // Every name must be readable before the first is handed out, so that a
    // caller never counts part of a broken directory.
    std::u16string text;
    for (uint32_t i = 0; i < directory.entryCount; ++i) {
      if (!directory.At(i).isNamed()) continue;
      if (Status read = ReadName(directory.At(i), &text); !read) return read;
    }
    for (uint32_t i = 0; i < directory.entryCount; ++i) {
      const Entry entry = directory.At(i);
      ResourceName name = ResourceName::FromId(entry.id());
      if (entry.isNamed()) {
        if (Status read = ReadName(entry, &text); !read) return read;
        name = ResourceName::FromText(SystemTextFromUtf16(text, names_));
      }
      if (!visitor(name, context)) break;
    }
    return Status::Ok();
  }

  Result<std::span<const uint8_t>> LoadResourceBytes(ResourceType type,
                                                     const ResourceName& name) override {
    const Result<const Directory*> names = NameDirectory(type);
    if (!names) return names.failure();
    const Result<Entry> named = FindName(**names, name);
    if (!named) return named.failure();
    if (!named->isDirectory()) return FailureOf(FailureKind::kNoSuchResource);
    const Directory* const ancestors[kLevels - 1] = {&root_, *names};
    Directory languages;
    if (Status read = ReadDirectory(named->targetOffset(), ancestors, &languages); !read) {
      return read.failure();
    }
    const std::optional<Entry> language = ChooseLanguage(languages);
    if (!language) return FailureOf(FailureKind::kNoSuchResource);
    return LoadData(language->targetOffset());
  }

 private:
  const Section* SectionHolding(uint32_t rva, uint32_t size) const {
    for (uint32_t i = 0; i < sectionCount_; ++i) {
      const Section& s = sections_[i];
      const uint64_t end = static_cast<uint64_t>(s.virtualAddress) + s.rawSize;
      if (rva >= s.virtualAddress && rva < end && size <= end - rva) return &s;
    }
    return nullptr;
  }

  bool InResources(uint32_t offset, uint64_t count) const {
    return offset <= rootExtent_ && count <= rootExtent_ - offset;
  }

  // kTruncated when the bytes are not all in the resource section.
  Status ReadResourceBytes(uint32_t offset, std::span<uint8_t> buffer) {
    if (!InResources(offset, buffer.size())) return FailureOf(FailureKind::kTruncated);
    return file_.ReadExactlyAt(rootOffset_ + offset, buffer);
  }

  // A type's name directory, with the root above it: read at the first
  // lookup of the type and kept, since every lookup passes through both.
  struct TypeLevels {
    bool read = false;
    Directory names;
  };

  TypeLevels& LevelsOf(ResourceType type) {
    switch (type) {
      case ResourceType::kIcon:
        return iconLevels_;
      case ResourceType::kGroupIcon:
        return groupLevels_;
      case ResourceType::kVersion:
        return versionLevels_;
    }
    return groupLevels_;
  }

  // kNoResources when the module has no resource of the type.
  Result<const Directory*> NameDirectory(ResourceType type) {
    if (!located_) return located_.failure();
    if (!rootRead_) {
      if (Status read = ReadDirectory(0, {}, &root_); !read) return read.failure();
      rootRead_ = true;
    }
    TypeLevels& levels = LevelsOf(type);
    if (!levels.read) {
      const Directory* const ancestors[] = {&root_};
      const std::optional<Entry> typeEntry = FindId(root_, static_cast<uint16_t>(type));
      // As the loader, a type whose entry is not a directory is not there.
      if (!typeEntry || !typeEntry->isDirectory()) return FailureOf(FailureKind::kNoResources);
      if (Status read = ReadDirectory(typeEntry->targetOffset(), ancestors, &levels.names); !read) {
        return read.failure();
      }
      levels.read = true;
    }
    return &levels.names;
  }

  static bool OverlapsAny(uint32_t start, uint32_t end,
                          std::span<const Directory* const> directories) {
    return std::any_of(directories.begin(), directories.end(), [&](const Directory* directory) {
      return start < directory->end && directory->start < end;
    });
  }

  // Reads the directory at `offset`: kTruncated when it does not lie in the
  // resource section, kDirectoryLoop when it overlaps one of the directories
  // above it, which is how a loop shows (a header inside one of them says
  // so before its count is believed).
  Status ReadDirectory(uint32_t offset, std::span<const Directory* const> ancestors,
                       Directory* out) {
    // The header and the first entries behind it in one read, as far as the
    // section goes: most directories below the types hold an entry or two.
    uint8_t head[kResourceDirectorySize + kEntriesReadWithHeader * kResourceEntrySize];
    if (!InResources(offset, kResourceDirectorySize)) return FailureOf(FailureKind::kTruncated);
    if (OverlapsAny(offset, offset + kResourceDirectorySize, ancestors)) {
      return FailureOf(FailureKind::kDirectoryLoop);
    }
    const uint32_t headSize = std::min<uint32_t>(sizeof head, rootExtent_ - offset);
    if (Status read = ReadResourceBytes(offset, std::span<uint8_t>(head, headSize)); !read) {
      return read;
    }
    const formats::ByteView fields(std::span<const uint8_t>(head, headSize));
    const uint32_t count =
        static_cast<uint32_t>(fields.Le16(formats::kResourceNamedEntriesOffset).value_or(0)) +
        fields.Le16(formats::kResourceIdEntriesOffset).value_or(0);
    const uint32_t size = count * kResourceEntrySize;
    if (!InResources(offset + kResourceDirectorySize, size)) {
      return FailureOf(FailureKind::kTruncated);
    }
    out->start = offset;
    out->end = offset + kResourceDirectorySize + size;
    if (OverlapsAny(out->start, out->end, ancestors)) return FailureOf(FailureKind::kDirectoryLoop);
    formats::ByteBlock bytes;
    out->entries.reset(new (std::nothrow) Entry[count == 0 ? 1 : count]);
    out->entryCount = 0;
    if (!bytes.Allocate(size) || !out->entries) return FailureOf(FailureKind::kOutOfMemory);
    const uint32_t inHead = std::min(size, headSize - kResourceDirectorySize);
    std::memcpy(bytes.data(), head + kResourceDirectorySize, inHead);
    if (size > inHead) {
      if (Status read = ReadResourceBytes(offset + kResourceDirectorySize + inHead,
                                          bytes.bytes().subspan(inHead));
          !read) {
        return read;
      }
    }
    const formats::ByteView view(bytes.bytes());
    for (uint32_t i = 0; i < count; ++i) {
      const uint64_t at = uint64_t{i} * kResourceEntrySize;
      out->entries[i] = Entry{view.Le32(at + formats::kResourceEntryNameOffset).value_or(0),
                              view.Le32(at + formats::kResourceEntryTargetOffset).value_or(0)};
    }
    out->entryCount = count;
    return Status::Ok();
  }

  static std::optional<Entry> FindId(const Directory& directory, uint16_t id) {
    for (uint32_t i = 0; i < directory.entryCount; ++i) {
      const Entry entry = directory.At(i);
      if (!entry.isNamed() && entry.id() == id) return entry;
    }
    return std::nullopt;
  }

  // The name string an entry points to; kTruncated when it does not lie in
  // the resource section.
  Status ReadName(const Entry& entry, std::u16string* text) {
    const uint32_t offset = entry.nameOffset();
    uint8_t length[formats::kResourceNameLengthSize];
    if (Status read = ReadResourceBytes(offset, length); !read) return read;
    const uint32_t size =
        formats::kResourceNameUnitSize * formats::ByteView(length).Le16(0).value_or(0);
    formats::ByteBlock units;
    if (!units.Allocate(size)) return FailureOf(FailureKind::kOutOfMemory);
    if (Status read = ReadResourceBytes(offset + formats::kResourceNameLengthSize, units.bytes());
        !read) {
      return read;
    }
    const formats::ByteView view(units.bytes());
    text->clear();
    for (uint32_t i = 0; i < size; i += formats::kResourceNameUnitSize) {
      text->push_back(static_cast<char16_t>(view.Le16(i).value_or(0)));
    }
    return Status::Ok();
  }

  // kNoSuchResource when no entry has the name. A stored name that cannot
  // be read is passed over; if no other one matches, why it could not be
  // read is the answer.
  Result<Entry> FindName(const Directory& directory, const ResourceName& name) {
    uint32_t id = name.id;
    const bool byNumber = name.isInteger || NumberedName(name.text).has_value();
    if (!name.isInteger && byNumber) id = *NumberedName(name.text);
    if (id >= kNoSuchIdentifier) return FailureOf(FailureKind::kNoSuchResource);
    if (byNumber) {
      const std::optional<Entry> found = FindId(directory, static_cast<uint16_t>(id));
      if (!found) return FailureOf(FailureKind::kNoSuchResource);
      return *found;
    }
    Status unreadable;
    std::u16string text;
    for (uint32_t i = 0; i < directory.entryCount; ++i) {
      const Entry entry = directory.At(i);
      if (!entry.isNamed()) continue;
      const Status read = ReadName(entry, &text);
      if (read && SameUtf16Name(text, name.text, names_)) return entry;
      if (!read && unreadable) unreadable = read;
    }
    if (!unreadable) return unreadable.failure();
    return FailureOf(FailureKind::kNoSuchResource);
  }

  // As FindResourceA: the first of the preferred languages that is stored,
  // else the first language stored.
  std::optional<Entry> ChooseLanguage(const Directory& languages) const {
    for (uint16_t wanted : preferredLanguages_) {
      for (uint32_t i = 0; i < languages.entryCount; ++i) {
        const Entry entry = languages.At(i);
        if (!entry.isNamed() && !entry.isDirectory() && entry.id() == wanted) return entry;
      }
    }
    for (uint32_t i = 0; i < languages.entryCount; ++i) {
      if (!languages.At(i).isDirectory()) return languages.At(i);
    }
    return std::nullopt;
  }

  // The data entry at `dataEntryOffset` and the bytes it names: kTruncated
  // when either is outside the resource section or no section holds them.
  Result<std::span<const uint8_t>> LoadData(uint32_t dataEntryOffset) {
    uint8_t entry[formats::kResourceDataEntrySize];
    if (Status read = ReadResourceBytes(dataEntryOffset, entry); !read) return read.failure();
    const formats::ByteView fields(entry);
    const uint32_t rva = fields.Le32(formats::kResourceDataAddressOffset).value_or(0);
    const uint32_t size = fields.Le32(formats::kResourceDataSizeOffset).value_or(0);
    const Section* section = SectionHolding(rva, size);
    if (section == nullptr) return FailureOf(FailureKind::kTruncated);
    const uint64_t offset =
        static_cast<uint64_t>(section->rawOffset) + (rva - section->virtualAddress);
    return loaded_.ReadAndKeep(file_, offset, size);
  }

  BoundedFile file_;
  std::unique_ptr<Section[]> sections_;
  uint32_t sectionCount_;
  TextEncoding names_;
  // Taken once, when the module is opened: the user's locale does not
  // change in the middle of a command.
  std::vector<uint16_t> preferredLanguages_;
  // Where the resource directory is, or why it cannot be read.
  Status located_ = FailureOf(FailureKind::kNoResources);
  uint64_t rootOffset_ = 0;
  uint32_t rootExtent_ = 0;
  bool rootRead_ = false;
  Directory root_;
  TypeLevels iconLevels_;
  TypeLevels groupLevels_;
  TypeLevels versionLevels_;
  LoadedResources loaded_;
};

// The section table's VirtualAddress, SizeOfRawData and PointerToRawData.
Result<std::unique_ptr<Section[]>> ReadSections(BoundedFile& file, uint64_t offset,
                                                uint32_t count) {
  formats::ByteBlock table;
  if (!table.Allocate(count * formats::kSectionHeaderSize)) {
    return FailureOf(FailureKind::kOutOfMemory);
  }
  if (Status read = file.ReadExactlyAt(offset, table.bytes()); !read) return read.failure();
  std::unique_ptr<Section[]> sections(new (std::nothrow) Section[count == 0 ? 1 : count]);
  if (!sections) return FailureOf(FailureKind::kOutOfMemory);
  const formats::ByteView view(table.bytes());
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t header = uint64_t{i} * formats::kSectionHeaderSize;
    auto field = [&](uint32_t at) { return view.Le32(header + at).value_or(0); };
    sections[i] = Section{field(formats::kSectionVirtualAddressOffset),
                          field(formats::kSectionSizeOfRawDataOffset),
                          field(formats::kSectionPointerToRawDataOffset)};
  }
  return sections;
}

}  // namespace

Result<ModuleHandle> OpenPeModule(BoundedFile file, uint32_t peOffset, TextEncoding names) {
  uint8_t coff[formats::kPeSignatureSize + formats::kCoffHeaderSize];
  if (Status read = file.ReadSignedAt(peOffset, coff, formats::kPeSignature); !read) {
    return read.failure();
  }
  const formats::ByteView coffView =
      formats::ByteView(coff).From(formats::kPeSignatureSize).value_or(formats::ByteView());
  const uint32_t sectionCount = coffView.Le16(formats::kCoffNumberOfSectionsOffset).value_or(0);
  const uint32_t optionalSize = coffView.Le16(formats::kCoffSizeOfOptionalHeaderOffset).value_or(0);
  const uint64_t optionalOffset = uint64_t{peOffset} + formats::kOptionalHeaderOffset;

  // The resource entry of the data directories, whose place depends on the
  // optional header's magic: PE32 or PE32+.
  uint8_t optional[formats::kOptionalHeaderThroughResources] = {};
  const uint32_t optionalRead = std::min<uint32_t>(optionalSize, sizeof optional);
  if (Status read = file.ReadExactlyAt(optionalOffset, std::span<uint8_t>(optional, optionalRead));
      !read) {
    return read.failure();
  }
  const formats::ByteView optionalView(std::span<const uint8_t>(optional, optionalRead));
  const std::optional<uint16_t> magic = optionalView.Le16(formats::kOptionalMagicOffset);
  if (magic != formats::kPe32Magic && magic != formats::kPe32PlusMagic) {
    return FailureOf(FailureKind::kBadHeader);
  }
  const uint32_t resourceEntryAt =
      formats::DataDirectoryOffset(*magic, formats::kResourceDataDirectoryIndex);
  const uint32_t directoryCount =
      optionalView.Le32(formats::NumberOfRvaAndSizesOffset(*magic)).value_or(0);
  uint32_t resourceRva = 0;
  if (optionalView.Holds(resourceEntryAt, formats::kDataDirectoryEntrySize) &&
      directoryCount > formats::kResourceDataDirectoryIndex) {
    resourceRva =
        optionalView.Le32(resourceEntryAt + formats::kDataDirectoryAddressOffset).value_or(0);
  }

  Result<std::unique_ptr<Section[]>> sections =
      ReadSections(file, optionalOffset + optionalSize, sectionCount);
  if (!sections) return sections.failure();
  std::unique_ptr<PeModule> module(
      new (std::nothrow) PeModule(std::move(file), std::move(*sections), sectionCount, names));
  if (!module) return FailureOf(FailureKind::kOutOfMemory);
  module->LocateResources(resourceRva);
  return ModuleHandle(std::move(module));
}

}  // namespace tesvarov::platform::modulefile
