/*
 * Presents the icons found in an installer's rows as one in-memory module. Each row is either an
 * icon file, whose directory is rewritten into RT_GROUP_ICON form, or a module, whose icon groups
 * are copied. All images get fresh RT_ICON numbers from one counter, so rows never collide. The
 * module answers resource enumeration and loading from its own groups_ and images_. A row that
 * cannot be read still becomes a group carrying its failure, so only running out of numbers fails
 * the whole build.
 */
#include "resolving/installer_module.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/byte_view.h"
#include "formats/icon_group_directory.h"
#include "platform/resource_names.h"
#include "platform/source.h"
#include "resolving/case_folding.h"

namespace tesvarov::resolving {
namespace {

using platform::FailureKind;
using platform::FailureOf;
using platform::ResourceName;
using platform::ResourceType;

// An icon file's header and its 16-byte directory entries.
constexpr uint64_t kIcoHeaderSize = 6;
constexpr uint64_t kIcoEntrySize = 16;

struct Group {
  // The row's name, or for a module's later groups "name,1", "name,2" and so on; looked up without
  // case.
  std::string name;
  // The RT_GROUP_ICON directory, or why the row gives none.
  platform::Result<std::vector<uint8_t>> directory = std::vector<uint8_t>();
};

struct Image {
  uint16_t id = 0;
  // Points into bytes held elsewhere: the row's content, or a module kept in modules_.
  std::span<const uint8_t> bytes;
};

// Little-endian, low byte first: 0x0102 appends 02, then 01.
void Put16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, static_cast<uint16_t>(value & 0xFFFF));
  Put16(out, static_cast<uint16_t>(value >> 16));
}

// Checks for reserved word 0 and type 1. An input too short to read gives nullopt, which compares
// unequal, so it is treated as a module.
bool HoldsIconFile(formats::ByteView bytes) { return bytes.Le16(0) == 0 && bytes.Le16(2) == 1; }

class InstallerModule final : public platform::Module {
 public:
  platform::Status AddRow(const installers::InstallerIcon& row) {
    const formats::ByteView bytes(row.bytes.bytes());
    if (HoldsIconFile(bytes)) return AddIconFile(row.rowName, bytes);
    return AddModule(row.rowName, bytes);
  }

  platform::Status EnumerateNames(ResourceType type, NameVisitor visitor, void* context) override {
    // Any other type, or an empty list, reports kNoResources; a visitor returning false stops the
    // walk early.
    if (type == ResourceType::kGroupIcon && !groups_.empty()) {
      for (const Group& group : groups_) {
        if (!visitor(ResourceName::FromText(group.name), context)) break;
      }
      return {};
    }
    if (type == ResourceType::kIcon && !images_.empty()) {
      for (const Image& image : images_) {
        if (!visitor(ResourceName::FromId(image.id), context)) break;
      }
      return {};
    }
    return FailureOf(FailureKind::kNoResources);
  }

  platform::Result<std::span<const uint8_t>> LoadResourceBytes(ResourceType type,
                                                               const ResourceName& name) override {
    // Groups are found by text name, compared as Windows does without case. The first match wins,
    // and a group whose row failed returns that failure.
    if (type == ResourceType::kGroupIcon && !name.isInteger) {
      const auto found = std::find_if(groups_.begin(), groups_.end(), [&](const Group& group) {
        return SameNameWithoutCase(group.name, name.text);
      });
      if (found != groups_.end()) {
        if (!found->directory) return found->directory.failure();
        return std::span<const uint8_t>(*found->directory);
      }
    }
    if (type == ResourceType::kIcon && name.isInteger) {
      const auto found = std::find_if(images_.begin(), images_.end(),
                                      [&](const Image& image) { return image.id == name.id; });
      if (found != images_.end()) return found->bytes;
    }
    return FailureOf(FailureKind::kNoSuchResource);
  }

 private:
  // The next RT_ICON identifier, or none when all are taken.
  std::optional<uint16_t> NextId() {
    // Zero marks exhaustion: after handing out 65535, the uint16 wraps to 0, so at most 65535
    // images can be numbered.
    if (nextId_ == 0) return std::nullopt;
    const uint16_t id = nextId_;
    nextId_ = static_cast<uint16_t>(nextId_ + 1);
    return id;
  }

  platform::Status AddIconFile(const std::string& rowName, formats::ByteView bytes) {
    Group group{rowName};
    const uint16_t count = bytes.Le16(4).value_or(0);
    // Needs all count 16-byte entries after the 6-byte header, for example 48 bytes of entries for
    // three images. Otherwise the group exists but reports kTruncated.
    if (!bytes.Holds(kIcoHeaderSize, count * kIcoEntrySize)) {
      group.directory = FailureOf(FailureKind::kTruncated);
      groups_.push_back(std::move(group));
      return {};
    }
    std::vector<uint8_t> directory;
    // The rewritten directory keeps each entry's first twelve bytes but replaces the 4-byte file
    // offset with the 2-byte new identifier, so entries shrink from 16 bytes to 14.
    Put16(directory, 0);
    Put16(directory, 1);
    Put16(directory, count);
    for (uint16_t i = 0; i < count; ++i) {
      const formats::ByteView entry = *bytes.Sub(kIcoHeaderSize + i * kIcoEntrySize, kIcoEntrySize);
      const std::optional<uint16_t> id = NextId();
      if (!id) return FailureOf(FailureKind::kTooLarge);
      for (uint64_t at = 0; at < 4; ++at) directory.push_back(*entry.U8(at));
      Put16(directory, *entry.Le16(4));  // planes
      Put16(directory, *entry.Le16(6));  // bits per pixel
      const uint32_t size = *entry.Le32(8);
      Put32(directory, size);
      Put16(directory, *id);
      // An image outside the file is left out: the engine then says the
      // group's image is missing.
      if (const std::optional<formats::ByteView> image = bytes.Sub(*entry.Le32(12), size)) {
        images_.push_back({*id, image->bytes()});
      }
    }
    group.directory = std::move(directory);
    groups_.push_back(std::move(group));
    return {};
  }

  platform::Status AddModule(const std::string& rowName, formats::ByteView bytes) {
    const platform::MemorySource source(bytes.bytes(), rowName);
    platform::Result<platform::ModuleHandle> opened = source.OpenModule();
    if (!opened) {
      // A row that does not open as a module keeps its failure as a single group instead of
      // failing the build.
      groups_.push_back({rowName, opened.failure()});
      return {};
    }
    platform::Module& module = **opened;
    const platform::Result<std::vector<ResourceName>> names =
        platform::ListResourceNames(module, ResourceType::kGroupIcon);
    if (!names || names->empty()) {
      groups_.push_back({rowName, FailureOf(FailureKind::kNoIconGroups)});
      return {};
    }
    for (size_t index = 0; index < names->size(); ++index) {
      // Example: a row named setup with three groups gives setup, setup,1 and setup,2.
      Group group{index == 0 ? rowName : rowName + "," + std::to_string(index)};
      const platform::Status added = AddModuleGroup(module, (*names)[index], group);
      // Only running out of identifiers fails here; a group that cannot be read returns success
      // with its failure stored in the group.
      if (!added) return added;
      groups_.push_back(std::move(group));
    }
    // Kept open because images_ holds spans into this module's resources.
    modules_.push_back(std::move(*opened));
    return {};
  }

  // The module's group with its images numbered as this module's.
  platform::Status AddModuleGroup(platform::Module& module, const ResourceName& name,
                                  Group& group) {
    const platform::Result<std::span<const uint8_t>> loaded =
        module.LoadResourceBytes(ResourceType::kGroupIcon, name);
    if (!loaded) {
      group.directory = loaded.failure();
      return {};
    }
    const formats::ByteView source(*loaded);
    const std::optional<formats::IconGroupDirectory> parsed =
        formats::IconGroupDirectory::Parse(source);
    if (!parsed) {
      group.directory = FailureOf(FailureKind::kTruncated);
      return {};
    }
    // The header and the entries as they are, each with its new number.
    const uint64_t held =
        formats::kGroupHeaderSize + uint64_t{parsed->heldCount()} * formats::kGroupEntrySize;
    // Copies only the header and the parsed entries, dropping any bytes after them.
    const std::span<const uint8_t> kept = source.Prefix(held).bytes();
    std::vector<uint8_t> directory(kept.begin(), kept.end());
    for (uint32_t i = 0; i < parsed->heldCount(); ++i) {
      const formats::IconGroupEntry entry = *parsed->Entry(i);
      const std::optional<uint16_t> id = NextId();
      if (!id) return FailureOf(FailureKind::kTooLarge);
      // Offset 12 in each entry is its two-byte icon identifier, overwritten little-endian with
      // the new number.
      const size_t idAt = formats::kGroupHeaderSize + i * formats::kGroupEntrySize + 12;
      directory[idAt] = static_cast<uint8_t>(*id & 0xFF);
      directory[idAt + 1] = static_cast<uint8_t>(*id >> 8);
      const platform::Result<std::span<const uint8_t>> image =
          module.LoadResourceBytes(ResourceType::kIcon, ResourceName::FromId(entry.iconId));
      // A missing image is skipped, but its new number stays in the directory, so a later load
      // reports it missing.
      if (!image) continue;
      std::span<const uint8_t> bytes = *image;
      // An NE module's resources end in padding to their alignment unit.
      if (module.CountsInAlignmentUnits() && bytes.size() > entry.byteCount) {
        bytes = bytes.first(entry.byteCount);
      }
      images_.push_back({*id, bytes});
    }
    group.directory = std::move(directory);
    return {};
  }

  std::vector<platform::ModuleHandle> modules_;  // the rows' modules, open while this one lives
  std::vector<Group> groups_;
  std::vector<Image> images_;
  uint16_t nextId_ = 1;
};

}  // namespace

platform::Result<platform::ModuleHandle> OpenInstallerModule(
    std::span<const installers::InstallerIcon> rows) {
  auto module = std::make_unique<InstallerModule>();
  for (const installers::InstallerIcon& row : rows) {
    const platform::Status added = module->AddRow(row);
    // Rows are added in order; one failure discards the whole module.
    if (!added) return added.failure();
  }
  return platform::ModuleHandle(std::move(module));
}

}  // namespace tesvarov::resolving
