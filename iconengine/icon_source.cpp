#include "iconengine/icon_source.h"

#include "formats/byte_view.h"
#include "iconengine/ico_file_reader.h"

namespace tesvarov::iconengine {
namespace {

constexpr uint32_t kDosHeaderSize = 0x40;
constexpr uint32_t kNewHeaderOffsetAt = 0x3C;

bool ReadAt(platform::File& file, uint64_t offset, std::span<uint8_t> buffer) {
  uint32_t done = 0;
  return file.ReadAt(offset, buffer.data(), static_cast<uint32_t>(buffer.size()), &done) &&
         done == buffer.size();
}

// Tells a source that does not open at all from one that opens but is not
// what its kind says; asked only after a reader has failed.
ExtractionFailure WhyUnreadable(const char* path, ExtractionFailure ifItOpens,
                                std::string* reason) {
  platform::Platform& system = platform::CurrentPlatform();
  if (system.OpenForSharedReading(path)) return ifItOpens;
  *reason = system.LastErrorText();
  return ExtractionFailure::kCannotOpenSource;
}

}  // namespace

SourceKind SourceKindByName(const char* path) {
  const std::string kind = platform::CurrentPlatform().LowerCaseKind(path);
  if (kind == "ico") return SourceKind::kIconFile;
  if (kind == "exe" || kind == "dll" || kind == "icl") return SourceKind::kModule;
  return SourceKind::kOther;
}

SourceKind SourceKindByContent(const char* path) {
  platform::FileHandle file = platform::CurrentPlatform().OpenForSharedReading(path);
  if (!file) return SourceKind::kOther;
  uint8_t head[kDosHeaderSize] = {};
  uint32_t done = 0;
  if (!file->ReadAt(0, head, sizeof head, &done)) return SourceKind::kOther;
  const formats::ByteView start(std::span<const uint8_t>(head, done));
  // An icon file: reserved 0 and type 1, and room for its stated entries.
  if (start.Le16(0) == 0 && start.Le16(2) == 1) {
    const uint64_t count = start.Le16(4).value_or(0);
    uint64_t size = 0;
    if (file->Size(&size) && size >= kIcoHeaderSize + count * kIcoDirectoryEntrySize) {
      return SourceKind::kIconFile;
    }
    return SourceKind::kOther;
  }
  if (!start.Matches(0, "MZ")) return SourceKind::kOther;
  const std::optional<uint32_t> newHeader = start.Le32(kNewHeaderOffsetAt);
  uint8_t signature[4] = {};
  if (!newHeader || !ReadAt(*file, *newHeader, signature)) return SourceKind::kOther;
  const formats::ByteView found(signature);
  if (found.Matches(0, std::string_view("PE\0\0", 4)) || found.Matches(0, "NE")) {
    return SourceKind::kModule;
  }
  return SourceKind::kOther;
}

IconSource OpenIconSource(const char* path, KindRule rule) {
  IconSource source;
  if (rule == KindRule::kByContent) {
    // A module that opens is one by content too, and is then opened once;
    // only what does not open is looked at further.
    source.module = platform::CurrentPlatform().OpenModuleAsData(path);
    if (source.module) {
      source.kind = SourceKind::kModule;
      return source;
    }
  }
  source.kind = rule == KindRule::kByName ? SourceKindByName(path) : SourceKindByContent(path);
  switch (source.kind) {
    case SourceKind::kIconFile:
      source.iconFile = ReadIcoFile(path);
      if (!source.iconFile) {
        source.failure =
            WhyUnreadable(path, ExtractionFailure::kNotAnIconFile, &source.systemReason);
      }
      break;
    case SourceKind::kModule:
      source.module = platform::CurrentPlatform().OpenModuleAsData(path);
      if (!source.module) {
        source.failure = WhyUnreadable(path, ExtractionFailure::kNotAModule, &source.systemReason);
      }
      break;
    case SourceKind::kOther:
      source.failure =
          rule == KindRule::kByContent
              ? WhyUnreadable(path, ExtractionFailure::kUnknownSourceKind, &source.systemReason)
              : ExtractionFailure::kUnknownSourceKind;
      break;
  }
  return source;
}

}  // namespace tesvarov::iconengine
