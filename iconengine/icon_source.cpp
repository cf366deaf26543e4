#include "iconengine/icon_source.h"

#include "formats/byte_view.h"
#include "formats/dos_header.h"
#include "formats/ne_layout.h"
#include "formats/pe_layout.h"
#include "iconengine/ico_file_reader.h"

namespace tesvarov::iconengine {
namespace {

// What a source's first bytes say: an icon file's header with room for its
// stated entries, or MZ with a PE or NE header where the DOS header points.
platform::Result<SourceKind> KindOfBytes(platform::File& file) {
  uint8_t head[formats::kDosHeaderSize] = {};
  const platform::Result<size_t> got = file.ReadAt(0, head);
  if (!got) return got.failure();
  const formats::ByteView start(std::span<const uint8_t>(head, *got));
  if (start.Le16(0) == 0 && start.Le16(2) == 1) {
    const uint64_t count = start.Le16(4).value_or(0);
    const platform::Result<uint64_t> size = file.Size();
    if (!size) return size.failure();
    return *size >= kIcoHeaderSize + count * kIcoDirectoryEntrySize ? SourceKind::kIconFile
                                                                    : SourceKind::kOther;
  }
  if (!start.Matches(0, formats::kDosMagic)) return SourceKind::kOther;
  const std::optional<uint32_t> newHeader = start.Le32(formats::kNewHeaderOffsetAt);
  uint8_t signature[4] = {};
  if (!newHeader) return SourceKind::kOther;
  const platform::Result<size_t> read = file.ReadAt(*newHeader, signature);
  if (!read) return read.failure();
  const formats::ByteView found(std::span<const uint8_t>(signature, *read));
  if (found.Matches(0, formats::kPeSignature) || found.Matches(0, formats::kNeSignature)) {
    return SourceKind::kModule;
  }
  return SourceKind::kOther;
}

// Reads or opens the source as its kind says, and says why it cannot.
void OpenAsKind(const platform::Source& input, IconSource& source) {
  switch (source.kind) {
    case SourceKind::kIconFile: {
      platform::Result<IconImageSetPtr> read = ReadIcoFile(input);
      if (read) {
        source.iconFile = std::move(*read);
      } else {
        source.failure = read.failure();
      }
      break;
    }
    case SourceKind::kModule: {
      platform::Result<platform::ModuleHandle> opened = input.OpenModule();
      if (opened) {
        source.module = std::move(*opened);
      } else {
        source.failure = opened.failure();
      }
      break;
    }
    case SourceKind::kOther:
      source.failure = platform::FailureOf(platform::FailureKind::kNotAnIconSource);
      break;
  }
}

}  // namespace

SourceKind SourceKindByName(const platform::Source& source) {
  const std::string kind = source.LowerCaseKind();
  if (kind == "ico") return SourceKind::kIconFile;
  if (kind == "exe" || kind == "dll" || kind == "icl") return SourceKind::kModule;
  return SourceKind::kOther;
}

platform::Result<SourceKind> SourceKindByContent(const platform::Source& source) {
  platform::Result<platform::FileHandle> file = source.OpenFile(platform::Sharing::kShared);
  if (!file) return file.failure();
  return KindOfBytes(**file);
}

IconSource OpenIconSource(const platform::Source& input, KindRule rule) {
  IconSource source;
  if (rule == KindRule::kByName) {
    source.kind = SourceKindByName(input);
    OpenAsKind(input, source);
    return source;
  }
  // A module that opens is one by content too, and is then opened once;
  // only what does not open is looked at further.
  platform::Result<platform::ModuleHandle> module = input.OpenModule();
  if (module) {
    source.kind = SourceKind::kModule;
    source.module = std::move(*module);
    return source;
  }
  const platform::Result<SourceKind> kind = SourceKindByContent(input);
  if (!kind) {
    source.failure = kind.failure();
    return source;
  }
  source.kind = *kind;
  if (source.kind == SourceKind::kModule) {
    // The bytes begin as a module's, but the module reader refused it: its
    // own failure says why.
    source.failure = module.failure();
    return source;
  }
  OpenAsKind(input, source);
  return source;
}

}  // namespace tesvarov::iconengine
