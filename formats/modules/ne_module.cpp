#include "formats/modules/ne_module.h"

#include <new>
#include <string_view>

#include "formats/byte_block.h"
#include "formats/byte_view.h"
#include "formats/modules/loaded_resources.h"
#include "formats/modules/resource_text.h"
#include "formats/ne_layout.h"

namespace tesvarov::platform::modulefile {
namespace {

using formats::kNeIntegerBit;
using formats::kNeNameInfoSize;
using formats::kNeTypeInfoSize;

// Offsets and lengths are in units of 2^shift bytes; beyond this they would
// not fit a 32-bit file anyway.
constexpr uint16_t kLargestAlignmentShift = 16;

struct NameInfo {
  uint16_t offset;  // in alignment units
  uint16_t length;  // in alignment units
  uint16_t id;

  bool isInteger() const { return (id & kNeIntegerBit) != 0; }
};

// Where one type's NAMEINFO records lie in the table, all of them in it.
struct TypeRecords {
  uint32_t first = 0;
  uint32_t count = 0;
};

// The resource table, read whole when the module opens (its layout is in
// formats/ne_layout.h).
class NeModule final : public Module {
 public:
  NeModule(BoundedFile file, formats::ByteBlock table)
      : file_(std::move(file)), table_(std::move(table)), view_(table_.bytes()) {}

  bool CountsInAlignmentUnits() const override { return true; }

  Status EnumerateNames(ResourceType type, NameVisitor visitor, void* context) override {
    const Result<TypeRecords> records = FindType(type);
    if (!records) return records.failure();
    std::string_view text;
    for (uint32_t i = 0; i < records->count; ++i) {
      const NameInfo info = NameAt(*records, i);
      if (info.isInteger()) continue;
      if (Status read = NameText(info.id, &text); !read) return read;
    }
    // Text names first, then identifiers, as the Windows loader hands out
    // those of a PE module.
    for (bool texts : {true, false}) {
      for (uint32_t i = 0; i < records->count; ++i) {
        const NameInfo info = NameAt(*records, i);
        if (info.isInteger() == texts) continue;
        ResourceName name = ResourceName::FromId(static_cast<uint16_t>(info.id & ~kNeIntegerBit));
        if (texts && NameText(info.id, &text)) name = ResourceName::FromText(std::string(text));
        if (!visitor(name, context)) return Status::Ok();
      }
    }
    return Status::Ok();
  }

  Result<std::span<const uint8_t>> LoadResourceBytes(ResourceType type,
                                                     const ResourceName& name) override {
    const Result<TypeRecords> records = FindType(type);
    if (!records) return records.failure();
    uint32_t id = name.id;
    const bool byNumber = name.isInteger || NumberedName(name.text).has_value();
    if (!name.isInteger && byNumber) id = *NumberedName(name.text);
    // A stored name that cannot be read is passed over; if no other one
    // matches, why it could not be read is the answer.
    Status unreadable;
    std::string_view text;
    for (uint32_t i = 0; i < records->count; ++i) {
      const NameInfo info = NameAt(*records, i);
      if (info.isInteger() != byNumber) continue;
      if (byNumber) {
        if ((info.id & ~kNeIntegerBit) == id) return LoadData(info);
        continue;
      }
      const Status read = NameText(info.id, &text);
      if (read && SameByteName(text, name.text)) return LoadData(info);
      if (!read && unreadable) unreadable = read;
    }
    if (!unreadable) return unreadable.failure();
    return FailureOf(FailureKind::kNoSuchResource);
  }

 private:
  // The records of an integer type: kNoResources when the type list ends
  // without it, kTruncated when the table ends first.
  Result<TypeRecords> FindType(ResourceType type) const {
    // A module whose resource table is empty has no resources.
    if (table_.size() == 0) return FailureOf(FailureKind::kNoResources);
    const uint16_t wanted = kNeIntegerBit | static_cast<uint16_t>(type);
    uint32_t at = formats::kNeTypeInfosOffset;
    while (view_.Holds(at, formats::kNeTypeIdSize)) {
      const uint16_t typeId = view_.Le16(at + formats::kNeTypeIdOffset).value_or(0);
      if (typeId == 0) return FailureOf(FailureKind::kNoResources);
      if (!view_.Holds(at, kNeTypeInfoSize)) break;
      const uint32_t count = view_.Le16(at + formats::kNeTypeCountOffset).value_or(0);
      const uint32_t start = at + kNeTypeInfoSize;
      if (!view_.Holds(start, uint64_t{count} * kNeNameInfoSize)) break;
      if (typeId == wanted) return TypeRecords{start, count};
      at = start + count * kNeNameInfoSize;
    }
    return FailureOf(FailureKind::kTruncated);
  }

  NameInfo NameAt(const TypeRecords& records, uint32_t i) const {
    const uint64_t at = records.first + uint64_t{i} * kNeNameInfoSize;
    return NameInfo{view_.Le16(at + formats::kNeNameOffsetOffset).value_or(0),
                    view_.Le16(at + formats::kNeNameLengthOffset).value_or(0),
                    view_.Le16(at + formats::kNeNameIdOffset).value_or(0)};
  }

  // The length-prefixed name at `offset` of the table; kTruncated when it
  // does not lie in the table.
  Status NameText(uint16_t offset, std::string_view* text) const {
    const std::optional<uint8_t> length = view_.U8(offset);
    if (!length) return FailureOf(FailureKind::kTruncated);
    const std::optional<formats::ByteView> bytes = view_.Sub(uint64_t{offset} + 1, *length);
    if (!bytes) return FailureOf(FailureKind::kTruncated);
    *text = std::string_view(reinterpret_cast<const char*>(bytes->bytes().data()),
                             bytes->bytes().size());
    return Status::Ok();
  }

  Result<std::span<const uint8_t>> LoadData(const NameInfo& info) {
    const uint16_t shift = view_.Le16(formats::kNeAlignmentShiftOffset).value_or(0);
    if (shift > kLargestAlignmentShift) return FailureOf(FailureKind::kBadHeader);
    const uint64_t offset = static_cast<uint64_t>(info.offset) << shift;
    const uint64_t size = static_cast<uint64_t>(info.length) << shift;
    return loaded_.ReadAndKeep(file_, offset, size);
  }

  BoundedFile file_;
  formats::ByteBlock table_;
  formats::ByteView view_;
  LoadedResources loaded_;
};

}  // namespace

Result<ModuleHandle> OpenNeModule(BoundedFile file, uint32_t neOffset) {
  uint8_t header[formats::kNeHeaderSize];
  if (Status read = file.ReadSignedAt(neOffset, header, formats::kNeSignature); !read) {
    return read.failure();
  }
  const formats::ByteView headerView(header);
  // The resource table ends where the resident-name table begins; a module
  // whose two offsets are equal has no resources.
  const uint32_t tableAt = headerView.Le16(formats::kNeResourceTableOffset).value_or(0);
  const uint32_t residentNamesAt = headerView.Le16(formats::kNeResidentNamesOffset).value_or(0);
  const uint32_t tableSize = residentNamesAt > tableAt ? residentNamesAt - tableAt : 0;
  formats::ByteBlock table;
  if (!table.Allocate(tableSize)) return FailureOf(FailureKind::kOutOfMemory);
  if (Status read = file.ReadExactlyAt(static_cast<uint64_t>(neOffset) + tableAt, table.bytes());
      !read) {
    return read.failure();
  }
  ModuleHandle module(new (std::nothrow) NeModule(std::move(file), std::move(table)));
  if (!module) return FailureOf(FailureKind::kOutOfMemory);
  return module;
}

}  // namespace tesvarov::platform::modulefile
