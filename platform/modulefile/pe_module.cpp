/*
 * Reads the resources of a PE32 or PE32+ file without loading it. OpenPeModule reads the COFF
 * header, the resource entry of the optional header and the section table, then builds a PeModule
 * and places its resource directory with LocateResources; before that, every resource read fails.
 * A lookup walks three levels: type, name and language. The root and each type's name directory
 * are read once and cached, the language directory on each lookup, and a directory read is refused
 * when it overlaps one above it. Loaded bytes are kept in loaded_.
 */
#include "platform/modulefile/pe_module.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "formats/byte_block.h"
#include "formats/byte_view.h"
#include "platform/modulefile/loaded_resources.h"
#include "platform/modulefile/resource_text.h"
#include "platform/modulefile/user_languages.h"

namespace tesvarov::platform::modulefile {
namespace {

// The four-byte "PE\0\0" signature, then the 20-byte COFF file header.
constexpr uint32_t kSignatureAndCoffSize = 4 + 20;
constexpr uint32_t kSectionHeaderSize = 40;
constexpr uint32_t kDirectoryHeaderSize = 16;
constexpr uint32_t kDirectoryEntrySize = 8;
constexpr uint32_t kDataEntrySize = 16;
// The flag bit in both fields of a directory entry.
constexpr uint32_t kHighBit = 0x80000000U;
// Entries read together with their directory's header.
constexpr uint32_t kEntriesReadWithHeader = 4;
// Type, name and language: the loader's three levels.
constexpr int kLevels = 3;

// Only the three section-header fields needed to map an RVA to a file offset.
struct Section {
  uint32_t virtualAddress;
  uint32_t rawSize;
  uint32_t rawOffset;
};

struct Entry {
  uint32_t name;    // high bit: offset of a name string; else the identifier
  uint32_t target;  // high bit: offset of a subdirectory; else of a data entry

  bool isNamed() const { return (name & kHighBit) != 0; }
  // The identifier is the low 16 bits; the other bits below the flag are not looked at.
  uint16_t id() const { return static_cast<uint16_t>(name); }
  bool isDirectory() const { return (target & kHighBit) != 0; }
  uint32_t targetOffset() const { return target & ~kHighBit; }
};

// One directory's entries, decoded once, and the bytes of the directory in
// the resource section, to see whether a subdirectory overlaps one of its
// ancestors.
struct Directory {
  // Offsets within the resource section, end exclusive: the header and all entries.
  uint32_t start = 0;
  uint32_t end = 0;
  uint32_t entryCount = 0;
  std::unique_ptr<Entry[]> entries;

  const Entry& At(uint32_t i) const { return entries[i]; }
};

class PeModule final : public Module {
 public:
  PeModule(BoundedFile file, std::unique_ptr<Section[]> sections, uint32_t sectionCount)
      : file_(std::move(file)),
        sections_(std::move(sections)),
        sectionCount_(sectionCount),
        preferredLanguages_(PreferredResourceLanguages()) {}

  // Places the resource directory: the section that holds its RVA bounds
  // every offset within it. A module without one has no resources.
  void LocateResources(uint32_t rootRva) {
    // With a size of 0, the RVA only has to lie inside a section. An RVA of 0 leaves rootExtent_
    // at 0, so every later read fails and the module shows no resources.
    const Section* section = SectionHolding(rootRva, 0);
    if (rootRva == 0 || section == nullptr) return;
    const uint64_t offset =
        static_cast<uint64_t>(section->rawOffset) + (rootRva - section->virtualAddress);
    if (offset >= file_.size()) return;
    // The extent runs from the root to the end of the section's raw data and is clipped to the
    // file. For example, section VA 0x4000, raw size 0x800 and root RVA 0x4100 give 0x700. The
    // extent is never more than the raw size, so the cast is exact.
    uint64_t extent = section->virtualAddress + static_cast<uint64_t>(section->rawSize) - rootRva;
    if (extent > file_.size() - offset) extent = file_.size() - offset;
    rootOffset_ = offset;
    rootExtent_ = static_cast<uint32_t>(extent);
  }

  bool EnumerateNames(ResourceType type, NameVisitor visitor, void* context) override {
    const TypeLevels* levels = TypeDirectories(type);
    if (levels == nullptr) return false;
    const Directory& names = levels->names;
    // Every name must be readable before the first is handed out, so that a
    // caller never counts part of a broken directory.
    std::u16string text;
    for (uint32_t i = 0; i < names.entryCount; ++i) {
      if (names.At(i).isNamed() && !ReadName(names.At(i), &text)) return false;
    }
    for (uint32_t i = 0; i < names.entryCount; ++i) {
      const Entry entry = names.At(i);
      ResourceName name = ResourceName::FromId(entry.id());
      if (entry.isNamed()) {
        if (!ReadName(entry, &text)) return false;
        name = ResourceName::FromText(SystemTextFromUtf16(text));
      }
      // A visitor returning false stops the walk early; that still counts as success.
      if (!visitor(name, context)) break;
    }
    return true;
  }

  bool LoadResourceBytes(ResourceType type, const ResourceName& name,
                         std::span<const uint8_t>* bytes) override {
    const TypeLevels* levels = TypeDirectories(type);
    if (levels == nullptr) return false;
    Entry named{};
    if (!FindName(levels->names, name, &named)) return false;
    // The language directory must not overlap the root or the type's name directory.
    const Directory* const ancestors[kLevels - 1] = {&root_, &levels->names};
    Directory languages;
    // A name entry that points straight at data, with no language level, is not accepted.
    if (!named.isDirectory() || !ReadDirectory(named.targetOffset(), ancestors, &languages)) {
      return false;
    }
    Entry language{};
    if (!ChooseLanguage(languages, &language)) return false;
    return LoadData(language.targetOffset(), bytes);
  }

 private:
  // The first section whose span, VirtualAddress up to VirtualAddress plus SizeOfRawData, holds
  // all of [rva, rva+size). The end is computed in 64 bits, so it cannot wrap.
  const Section* SectionHolding(uint32_t rva, uint32_t size) const {
    for (uint32_t i = 0; i < sectionCount_; ++i) {
      const Section& s = sections_[i];
      const uint64_t end = static_cast<uint64_t>(s.virtualAddress) + s.rawSize;
      if (rva >= s.virtualAddress && rva < end && size <= end - rva) return &s;
    }
    return nullptr;
  }

  bool InResources(uint32_t offset, uint32_t count) const {
    // Written as a subtraction so that offset+count cannot overflow. With an extent of 100, offset
    // 96 and count 8, the test 8 <= 4 fails.
    return offset <= rootExtent_ && count <= rootExtent_ - offset;
  }

  bool ReadResourceBytes(uint32_t offset, void* buffer, uint32_t count) {
    // Offsets here are relative to the root of the resource directory; adding rootOffset_ makes
    // them file offsets.
    return InResources(offset, count) && file_.ReadExactlyAt(rootOffset_ + offset, buffer, count);
  }

  // A type's name directory, with the root above it: read at the first
  // lookup of the type and kept, since every lookup passes through both.
  struct TypeLevels {
    bool read = false;
    Directory names;
  };

  // kIcon has its own cache, and any other type is cached in groupLevels_. A failed read is not
  // remembered, so the next lookup tries again.
  const TypeLevels* TypeDirectories(ResourceType type) {
    if (!rootRead_) rootRead_ = ReadDirectory(0, {}, &root_);
    if (!rootRead_) return nullptr;
    TypeLevels& levels = type == ResourceType::kIcon ? iconLevels_ : groupLevels_;
    const Directory* const ancestors[] = {&root_};
    if (!levels.read) {
      // The type directory is found by integer identifier only; named types are skipped.
      levels.read = FindSubdirectory(root_, static_cast<uint16_t>(type), ancestors, &levels.names);
    }
    return levels.read ? &levels : nullptr;
  }

  // Reads the directory at `offset`, which must not overlap any of the
  // directories above it: that is how a loop shows.
  bool ReadDirectory(uint32_t offset, std::span<const Directory* const> ancestors, Directory* out) {
    // The header and the first entries behind it in one read, as far as the
    // section goes: most directories below the types hold an entry or two.
    uint8_t head[kDirectoryHeaderSize + kEntriesReadWithHeader * kDirectoryEntrySize];
    // At least the 16-byte header must lie in the section. The read then takes up to 48 bytes,
    // fewer near the section's end.
    if (!InResources(offset, kDirectoryHeaderSize)) return false;
    const uint32_t headSize = std::min<uint32_t>(sizeof head, rootExtent_ - offset);
    if (!ReadResourceBytes(offset, head, headSize)) return false;
    const formats::ByteView fields(std::span<const uint8_t>(head, headSize));
    // The named-entry count plus the identifier-entry count, both 16-bit. That is at most 131070
    // entries, or 1048560 bytes, so the product cannot overflow 32 bits.
    const uint32_t count =
        static_cast<uint32_t>(fields.Le16(12).value_or(0)) + fields.Le16(14).value_or(0);
    const uint32_t size = count * kDirectoryEntrySize;
    if (!InResources(offset + kDirectoryHeaderSize, size)) return false;
    out->start = offset;
    out->end = offset + kDirectoryHeaderSize + size;
    // Two half-open ranges overlap when each starts before the other ends. A subdirectory reaching
    // back into a directory above it is refused, so the walk cannot loop.
    for (const Directory* ancestor : ancestors) {
      if (out->start < ancestor->end && ancestor->start < out->end) return false;
    }
    formats::ByteBlock bytes;
    // At least one element is allocated. entryCount stays 0 until every entry is decoded, so a
    // failed read leaves the directory empty.
    out->entries.reset(new (std::nothrow) Entry[count == 0 ? 1 : count]);
    out->entryCount = 0;
    if (!bytes.Allocate(size) || !out->entries) return false;
    // Entries already in the head are copied, and only the rest is read. For example, 10 entries
    // are 80 bytes: 32 come from the head and 48 from a second read.
    const uint32_t inHead = std::min(size, headSize - kDirectoryHeaderSize);
    std::memcpy(bytes.data(), head + kDirectoryHeaderSize, inHead);
    if (size > inHead && !ReadResourceBytes(offset + kDirectoryHeaderSize + inHead,
                                            bytes.data() + inHead, size - inHead)) {
      return false;
    }
    const formats::ByteView view(bytes.bytes());
    for (uint32_t i = 0; i < count; ++i) {
      const uint64_t at = uint64_t{i} * kDirectoryEntrySize;
      out->entries[i] = Entry{view.Le32(at).value_or(0), view.Le32(at + 4).value_or(0)};
    }
    out->entryCount = count;
    return true;
  }

  bool FindSubdirectory(const Directory& directory, uint16_t id,
                        std::span<const Directory* const> ancestors, Directory* out) {
    for (uint32_t i = 0; i < directory.entryCount; ++i) {
      const Entry entry = directory.At(i);
      // Only the first entry with a matching identifier is tried; if it fails, no later match is
      // looked at.
      if (entry.isNamed() || entry.id() != id) continue;
      return entry.isDirectory() && ReadDirectory(entry.targetOffset(), ancestors, out);
    }
    return false;
  }

  bool ReadName(const Entry& entry, std::u16string* text) {
    const uint32_t offset = entry.name & ~kHighBit;
    uint8_t length[2];
    if (!ReadResourceBytes(offset, length, sizeof length)) return false;
    // A name is a 16-bit count of UTF-16 units followed by the units: a count of 5 reads 10 bytes
    // from offset+2.
    const uint32_t size = 2U * formats::ByteView(length).Le16(0).value_or(0);
    formats::ByteBlock units;
    if (!units.Allocate(size) || !ReadResourceBytes(offset + 2, units.data(), size)) return false;
    const formats::ByteView view(units.bytes());
    text->clear();
    for (uint32_t i = 0; i < size; i += 2) {
      // Units are taken as stored, with no check that they form valid UTF-16.
      text->push_back(static_cast<char16_t>(view.Le16(i).value_or(0)));
    }
    return true;
  }

  bool FindName(const Directory& directory, const ResourceName& name, Entry* found) {
    uint32_t id = name.id;
    // A text name that NumberedName reads as a number is looked up by identifier, like an integer
    // name.
    const bool byNumber = name.isInteger || NumberedName(name.text).has_value();
    if (!name.isInteger && byNumber) id = *NumberedName(name.text);
    // Identifiers at or above kNoSuchIdentifier never match any entry.
    if (id >= kNoSuchIdentifier) return false;
    std::u16string text;
    for (uint32_t i = 0; i < directory.entryCount; ++i) {
      const Entry entry = directory.At(i);
      // Named entries are compared by text and the others by identifier; one kind never matches
      // the other.
      if (entry.isNamed() == byNumber) continue;
      if (byNumber ? entry.id() == id : ReadName(entry, &text) && SameUtf16Name(text, name.text)) {
        *found = entry;
        return true;
      }
    }
    return false;
  }

  // As FindResourceA: the first of the preferred languages that is stored,
  // else the first language stored.
  bool ChooseLanguage(const Directory& languages, Entry* chosen) const {
    // The preference order decides, not the stored order: preferences [A, B] with languages stored
    // as [B, A] choose A. Only numbered data entries count.
    for (uint16_t wanted : preferredLanguages_) {
      for (uint32_t i = 0; i < languages.entryCount; ++i) {
        const Entry entry = languages.At(i);
        if (!entry.isNamed() && !entry.isDirectory() && entry.id() == wanted) {
          *chosen = entry;
          return true;
        }
      }
    }
    // The fallback takes the first data entry, named or not; a subdirectory at this level is never
    // chosen.
    for (uint32_t i = 0; i < languages.entryCount; ++i) {
      if (!languages.At(i).isDirectory()) {
        *chosen = languages.At(i);
        return true;
      }
    }
    return false;
  }

  bool LoadData(uint32_t dataEntryOffset, std::span<const uint8_t>* bytes) {
    uint8_t entry[kDataEntrySize];
    // The data entry gives the data's RVA and size; the rest of its 16 bytes is not used.
    if (!ReadResourceBytes(dataEntryOffset, entry, sizeof entry)) return false;
    const formats::ByteView fields(entry);
    const uint32_t rva = fields.Le32(0).value_or(0);
    const uint32_t size = fields.Le32(4).value_or(0);
    // All of the data must lie in one section. For example, section VA 0x3000, raw offset 0x1400
    // and RVA 0x3120 map to file offset 0x1520.
    const Section* section = SectionHolding(rva, size);
    if (section == nullptr) return false;
    const uint64_t offset =
        static_cast<uint64_t>(section->rawOffset) + (rva - section->virtualAddress);
    // ReadAndKeep also checks the range against the file and keeps the bytes in loaded_.
    return loaded_.ReadAndKeep(file_, offset, size, bytes);
  }

  BoundedFile file_;
  std::unique_ptr<Section[]> sections_;
  uint32_t sectionCount_;
  // Taken once, when the module is opened: the user's locale does not
  // change in the middle of a command.
  std::vector<uint16_t> preferredLanguages_;
  // The file offset of the root of the resource directory.
  uint64_t rootOffset_ = 0;
  uint32_t rootExtent_ = 0;  // no resources until located
  // Set once the root directory has been read; while false, each lookup tries to read it again.
  bool rootRead_ = false;
  Directory root_;
  TypeLevels iconLevels_;
  TypeLevels groupLevels_;
  LoadedResources loaded_;
};

}  // namespace

ModuleHandle OpenPeModule(BoundedFile file, uint32_t peOffset) {
  uint8_t coff[kSignatureAndCoffSize];
  if (!file.ReadSignedAt(peOffset, coff, std::string_view("PE\0\0", 4))) return nullptr;
  const formats::ByteView coffView(coff);
  // NumberOfSections and SizeOfOptionalHeader from the COFF header.
  const uint32_t sectionCount = coffView.Le16(4 + 2).value_or(0);
  const uint32_t optionalSize = coffView.Le16(4 + 16).value_or(0);
  const uint64_t optionalOffset = static_cast<uint64_t>(peOffset) + kSignatureAndCoffSize;

  // The resource entry (the third) of the data directories, whose place
  // depends on the optional header's magic: PE32 or PE32+.
  uint8_t optional[112 + 3 * 8] = {};
  // Only as much of the optional header as it declares is read, at most 136 bytes. That is enough
  // for the PE32+ resource entry at bytes 128 to 136.
  const uint32_t optionalRead = optionalSize < sizeof optional ? optionalSize : sizeof optional;
  // Fewer than 2 bytes leave no magic to tell PE32 from PE32+.
  if (optionalRead < 2 || !file.ReadExactlyAt(optionalOffset, optional, optionalRead)) {
    return nullptr;
  }
  const formats::ByteView optionalView(std::span<const uint8_t>(optional, optionalRead));
  const uint16_t magic = optionalView.Le16(0).value_or(0);
  if (magic != 0x10B && magic != 0x20B) return nullptr;
  // NumberOfRvaAndSizes sits at 92 in PE32 and at 108 in PE32+. The directories start 4 bytes
  // later, and the resource entry is the third, 16 bytes in: at 112 or 128.
  const uint32_t rvaCountAt = magic == 0x10B ? 92 : 108;
  const uint32_t resourceEntryAt = rvaCountAt + 4 + 2 * 8;
  uint32_t resourceRva = 0;
  // A header too short for the entry, or declaring two directories or fewer, leaves the RVA at 0.
  // That means no resources, not a failure.
  if (optionalView.Holds(resourceEntryAt, 8) && optionalView.Le32(rvaCountAt).value_or(0) > 2) {
    resourceRva = optionalView.Le32(resourceEntryAt).value_or(0);
  }

  // The section table follows the optional header's declared size, not the part that was read.
  const uint64_t sectionsOffset = optionalOffset + optionalSize;
  const uint32_t sectionsSize = sectionCount * kSectionHeaderSize;
  formats::ByteBlock table;
  if (!table.Allocate(sectionsSize) ||
      !file.ReadExactlyAt(sectionsOffset, table.data(), sectionsSize)) {
    return nullptr;
  }
  std::unique_ptr<Section[]> sections(new (std::nothrow)
                                          Section[sectionCount == 0 ? 1 : sectionCount]);
  if (!sections) return nullptr;
  const formats::ByteView tableView(table.bytes());
  for (uint32_t i = 0; i < sectionCount; ++i) {
    const uint64_t header = uint64_t{i} * kSectionHeaderSize;
    // VirtualAddress at 12, SizeOfRawData at 16 and PointerToRawData at 20 of each 40-byte header.
    sections[i] =
        Section{tableView.Le32(header + 12).value_or(0), tableView.Le32(header + 16).value_or(0),
                tableView.Le32(header + 20).value_or(0)};
  }

  std::unique_ptr<PeModule> module(
      new (std::nothrow) PeModule(std::move(file), std::move(sections), sectionCount));
  if (!module) return nullptr;
  // Until this call rootExtent_ is 0, and every resource read fails.
  module->LocateResources(resourceRva);
  return module;
}

}  // namespace tesvarov::platform::modulefile
