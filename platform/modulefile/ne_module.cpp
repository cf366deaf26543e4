#include "platform/modulefile/ne_module.h"

#include <new>
#include <string_view>

#include "formats/byte_block.h"
#include "formats/byte_view.h"
#include "platform/modulefile/loaded_resources.h"
#include "platform/modulefile/resource_text.h"

namespace tesvarov::platform::modulefile {
namespace {

constexpr uint32_t kNeHeaderSize = 0x40;
constexpr uint32_t kResourceTableAt = 0x24;
constexpr uint32_t kResidentNamesAt = 0x26;
constexpr uint32_t kTypeInfoSize = 8;
constexpr uint32_t kNameInfoSize = 12;
// Types and identifiers with this bit are integers; without it they are
// offsets of length-prefixed names in the resource table.
constexpr uint16_t kIntegerBit = 0x8000;
// Offsets and lengths are in units of 2^shift bytes; beyond this they would
// not fit a 32-bit file anyway.
constexpr uint16_t kLargestAlignmentShift = 16;

struct NameInfo {
  uint16_t offset;  // in alignment units
  uint16_t length;  // in alignment units
  uint16_t id;

  bool isInteger() const { return (id & kIntegerBit) != 0; }
};

// The resource table, read whole when the module opens: a 16-bit alignment
// shift, then TYPEINFO records (type, count, 4 reserved bytes) each followed
// by `count` NAMEINFO records (offset, length, flags, id, 4 reserved bytes),
// ended by a type of 0; the names follow as length-prefixed bytes.
class NeModule final : public Module {
 public:
  NeModule(BoundedFile file, formats::ByteBlock table)
      : file_(std::move(file)), table_(std::move(table)), view_(table_.bytes()) {}

  bool CountsInAlignmentUnits() const override { return true; }

  bool EnumerateNames(ResourceType type, NameVisitor visitor, void* context) override {
    uint32_t first = 0;
    uint32_t count = 0;
    if (!FindType(type, &first, &count)) return false;
    std::string_view text;
    for (uint32_t i = 0; i < count; ++i) {
      const NameInfo info = NameAt(first, i);
      if (!info.isInteger() && !NameText(info.id, &text)) return false;
    }
    // Text names first, then identifiers, as the Windows loader hands out
    // those of a PE module.
    for (bool texts : {true, false}) {
      for (uint32_t i = 0; i < count; ++i) {
        const NameInfo info = NameAt(first, i);
        if (info.isInteger() == texts) continue;
        ResourceName name = ResourceName::FromId(static_cast<uint16_t>(info.id & ~kIntegerBit));
        if (texts && NameText(info.id, &text)) name = ResourceName::FromText(std::string(text));
        if (!visitor(name, context)) return true;
      }
    }
    return true;
  }

  bool LoadResourceBytes(ResourceType type, const ResourceName& name,
                         std::span<const uint8_t>* bytes) override {
    uint32_t first = 0;
    uint32_t count = 0;
    if (!FindType(type, &first, &count)) return false;
    uint32_t id = name.id;
    const bool byNumber = name.isInteger || NumberedName(name.text).has_value();
    if (!name.isInteger && byNumber) id = *NumberedName(name.text);
    std::string_view text;
    for (uint32_t i = 0; i < count; ++i) {
      const NameInfo info = NameAt(first, i);
      if (info.isInteger() != byNumber) continue;
      if (byNumber ? (info.id & ~kIntegerBit) == id
                   : NameText(info.id, &text) && SameByteName(text, name.text)) {
        return LoadData(info, bytes);
      }
    }
    return false;
  }

 private:
  // Finds the records of an integer type: `first` is the offset of its first
  // NAMEINFO record, all of which lie in the table.
  bool FindType(ResourceType type, uint32_t* first, uint32_t* count) const {
    const uint16_t wanted = kIntegerBit | static_cast<uint16_t>(type);
    uint32_t at = 2;
    while (at + 2 <= table_.size()) {
      const uint16_t typeId = view_.Le16(at).value_or(0);
      if (typeId == 0) return false;
      if (at + kTypeInfoSize > table_.size()) return false;
      const uint32_t records = view_.Le16(at + 2).value_or(0);
      const uint32_t start = at + kTypeInfoSize;
      if (records * kNameInfoSize > table_.size() - start) return false;
      if (typeId == wanted) {
        *first = start;
        *count = records;
        return true;
      }
      at = start + records * kNameInfoSize;
    }
    return false;
  }

  NameInfo NameAt(uint32_t first, uint32_t i) const {
    const uint64_t at = first + uint64_t{i} * kNameInfoSize;
    return NameInfo{view_.Le16(at).value_or(0), view_.Le16(at + 2).value_or(0),
                    view_.Le16(at + 6).value_or(0)};
  }

  bool NameText(uint16_t offset, std::string_view* text) const {
    const std::optional<uint8_t> length = view_.U8(offset);
    if (!length) return false;
    const std::optional<formats::ByteView> bytes = view_.Sub(uint64_t{offset} + 1, *length);
    if (!bytes) return false;
    *text = std::string_view(reinterpret_cast<const char*>(bytes->bytes().data()),
                             bytes->bytes().size());
    return true;
  }

  bool LoadData(const NameInfo& info, std::span<const uint8_t>* bytes) {
    const uint16_t shift = view_.Le16(0).value_or(0);
    if (shift > kLargestAlignmentShift) return false;
    const uint64_t offset = static_cast<uint64_t>(info.offset) << shift;
    const uint64_t size = static_cast<uint64_t>(info.length) << shift;
    return loaded_.ReadAndKeep(file_, offset, size, bytes);
  }

  BoundedFile file_;
  formats::ByteBlock table_;
  formats::ByteView view_;
  LoadedResources loaded_;
};

}  // namespace

ModuleHandle OpenNeModule(BoundedFile file, uint32_t neOffset) {
  uint8_t header[kNeHeaderSize];
  if (!file.ReadSignedAt(neOffset, header, "NE")) return nullptr;
  const formats::ByteView headerView(header);
  // The resource table ends where the resident-name table begins; a module
  // whose two offsets are equal has no resources.
  const uint32_t tableAt = headerView.Le16(kResourceTableAt).value_or(0);
  const uint32_t residentNamesAt = headerView.Le16(kResidentNamesAt).value_or(0);
  const uint32_t tableSize = residentNamesAt > tableAt ? residentNamesAt - tableAt : 0;
  formats::ByteBlock table;
  if (!table.Allocate(tableSize) ||
      !file.ReadExactlyAt(static_cast<uint64_t>(neOffset) + tableAt, table.data(), tableSize)) {
    return nullptr;
  }
  return ModuleHandle(new (std::nothrow) NeModule(std::move(file), std::move(table)));
}

}  // namespace tesvarov::platform::modulefile
