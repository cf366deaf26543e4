/*
 * Parses a .lnk buffer into ShellLink by walking its sections in file order with one running
 * offset: the fixed header, the item list (skipped by its size), LinkInfo, the counted strings the
 * flags select, then the extra data blocks. Header flags decide which sections are present, and
 * each section starts where the previous one ended, so a wrong size shifts everything after it.
 * Helpers return a string or a LayoutProblem, and the first problem ends the parse: kTruncated for
 * data running past its container, kBadHeader for sizes or terminators the format rules out.
 */
#include "formats/shell_link.h"

#include <array>

#include "formats/windows_text.h"

namespace tesvarov::formats {
namespace {

// 00021401-0000-0000-C000-000000000046, as stored.
constexpr std::array<uint8_t, 16> kShellLinkClass = {
    0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

constexpr uint64_t kFlagsOffset = 20;
constexpr uint64_t kAttributesOffset = 24;
constexpr uint64_t kFileSizeOffset = 52;
constexpr uint64_t kIconIndexOffset = 56;
constexpr uint64_t kShowCommandOffset = 60;
constexpr uint64_t kHotKeyOffset = 64;

// A header of 0x1C bytes has only the ANSI offsets; 0x24 or more adds the Unicode offsets at 28
// and 32.
constexpr uint32_t kLinkInfoShortHeader = 0x1C;
constexpr uint32_t kLinkInfoLongHeader = 0x24;
constexpr uint32_t kVolumeIdAndLocalBasePath = 0x1;

constexpr uint32_t kEnvironmentBlock = 0xA0000001;
constexpr uint32_t kIconEnvironmentBlock = 0xA0000007;
// 4 bytes of size, 4 of signature, 260 ANSI and 520 Unicode bytes: 788, which is 0x314.
constexpr uint32_t kEnvironmentBlockSize = 0x314;
constexpr uint64_t kEnvironmentAnsiSize = 260;
constexpr uint64_t kEnvironmentUnicodeSize = 520;

// A string, or why it cannot be read.
using TextRead = std::variant<std::string, LayoutProblem>;

// An ANSI string ending in NUL that starts at `offset` and ends within
// `within`.
TextRead AnsiStringAt(ByteView within, uint64_t offset) {
  const std::optional<ByteView> rest = within.From(offset);
  if (!rest) return LayoutProblem::kBadHeader;
  // A string with no NUL before the end of `within` is kBadHeader, not truncated.
  for (uint64_t i = 0; i < rest->size(); ++i) {
    if (rest->U8(i) == 0) return Utf8OfWindows1252(rest->Prefix(i));
  }
  return LayoutProblem::kBadHeader;
}

// A UTF-16LE string ending in NUL that starts at `offset` and ends within
// `within`.
TextRead UnicodeStringAt(ByteView within, uint64_t offset) {
  const std::optional<ByteView> rest = within.From(offset);
  if (!rest) return LayoutProblem::kBadHeader;
  // Holds stops the scan at a trailing odd byte; `i` counts the units before the NUL.
  for (uint64_t i = 0; rest->Holds(i * 2, 2); ++i) {
    if (rest->Le16(i * 2) == 0) return Utf8OfUtf16Le(*rest, i);
  }
  return LayoutProblem::kBadHeader;
}

// LinkInfo's local path: the base path and the common suffix joined.
std::optional<LayoutProblem> ReadLinkInfo(ByteView info, ShellLink& link) {
  // LinkInfo's header size, flags, local base path offset and common path suffix offset, all
  // relative to the start of LinkInfo.
  const std::optional<uint32_t> headerSize = info.Le32(4);
  const std::optional<uint32_t> flags = info.Le32(8);
  const std::optional<uint32_t> baseOffset = info.Le32(16);
  const std::optional<uint32_t> suffixOffset = info.Le32(24);
  if (!headerSize || !flags || !baseOffset || !suffixOffset) return LayoutProblem::kTruncated;
  if (*headerSize < kLinkInfoShortHeader || *headerSize > info.size()) {
    return LayoutProblem::kBadHeader;
  }
  // Without a local base path there is no path to read; localPath stays unset and this is not an
  // error.
  if ((*flags & kVolumeIdAndLocalBasePath) == 0) return std::nullopt;

  std::string path;
  // A long header means the Unicode offsets are used and the ANSI ones are ignored.
  if (*headerSize >= kLinkInfoLongHeader) {
    const std::optional<uint32_t> baseUnicode = info.Le32(28);
    const std::optional<uint32_t> suffixUnicode = info.Le32(32);
    if (!baseUnicode || !suffixUnicode) return LayoutProblem::kTruncated;
    TextRead base = UnicodeStringAt(info, *baseUnicode);
    if (const auto* problem = std::get_if<LayoutProblem>(&base)) return *problem;
    path = std::get<std::string>(std::move(base));
    // A zero Unicode suffix offset means no suffix; the ANSI branch always reads one.
    if (*suffixUnicode != 0) {
      TextRead suffix = UnicodeStringAt(info, *suffixUnicode);
      if (const auto* problem = std::get_if<LayoutProblem>(&suffix)) return *problem;
      path += std::get<std::string>(suffix);
    }
  } else {
    TextRead base = AnsiStringAt(info, *baseOffset);
    if (const auto* problem = std::get_if<LayoutProblem>(&base)) return *problem;
    path = std::get<std::string>(std::move(base));
    TextRead suffix = AnsiStringAt(info, *suffixOffset);
    if (const auto* problem = std::get_if<LayoutProblem>(&suffix)) return *problem;
    path += std::get<std::string>(suffix);
  }
  link.localPath = std::move(path);
  return std::nullopt;
}

// One counted string of StringData at `*offset`, which moves past it.
TextRead CountedString(ByteView bytes, bool unicode, uint64_t* offset) {
  const std::optional<uint16_t> count = bytes.Le16(*offset);
  if (!count) return LayoutProblem::kTruncated;
  // The count is in characters, e.g. 5 Unicode characters take 10 bytes, and the offset moves 12
  // bytes including the count field.
  const uint64_t length = unicode ? uint64_t{*count} * 2 : *count;
  const std::optional<ByteView> text = bytes.Sub(*offset + 2, length);
  if (!text) return LayoutProblem::kTruncated;
  *offset += 2 + length;
  // Some writers count the string's NUL; the text ends there, as Windows
  // reads it.
  uint64_t characters = 0;
  // The offset has already moved past the whole counted text, so a count of 5 holding "abc\0\0"
  // yields "abc" and the next string is still found.
  while (characters < *count) {
    const std::optional<uint16_t> unit =
        unicode ? text->Le16(characters * 2) : std::optional<uint16_t>(*text->U8(characters));
    if (unit == 0) break;
    ++characters;
  }
  return unicode ? Utf8OfUtf16Le(*text, characters) : Utf8OfWindows1252(text->Prefix(characters));
}

// The path of an environment block: its Unicode field when it holds one,
// else its ANSI field. Each must end within its field.
TextRead EnvironmentPath(ByteView block) {
  // The ANSI field occupies bytes 8 to 267 of the block and the Unicode field bytes 268 to 787.
  const std::optional<ByteView> ansi = block.Sub(8, kEnvironmentAnsiSize);
  const std::optional<ByteView> unicode =
      block.Sub(8 + kEnvironmentAnsiSize, kEnvironmentUnicodeSize);
  if (!ansi || !unicode) return LayoutProblem::kTruncated;
  TextRead wide = UnicodeStringAt(*unicode, 0);
  // A wide field without its NUL is broken even when the ANSI one is whole.
  if (std::holds_alternative<LayoutProblem>(wide)) return wide;
  // An empty Unicode path falls back to the ANSI field.
  if (!std::get<std::string>(wide).empty()) return wide;
  return AnsiStringAt(*ansi, 0);
}

std::optional<LayoutProblem> ReadExtraData(ByteView bytes, uint64_t offset, ShellLink& link) {
  while (offset < bytes.size()) {
    const std::optional<uint32_t> size = bytes.Le32(offset);
    if (!size) return LayoutProblem::kTruncated;
    // A size below 4 ends the list; from 4 to 7 a block cannot hold its signature.
    if (*size < 4) return std::nullopt;  // the terminal block
    if (*size < 8) return LayoutProblem::kBadHeader;
    const std::optional<ByteView> block = bytes.Sub(offset, *size);
    if (!block) return LayoutProblem::kTruncated;
    // Dereferencing is possible because the block is at least 8 bytes.
    const uint32_t signature = *block->Le32(4);
    if (signature == kEnvironmentBlock || signature == kIconEnvironmentBlock) {
      // Blocks with other signatures are skipped by their size.
      if (*size != kEnvironmentBlockSize) return LayoutProblem::kBadHeader;
      TextRead path = EnvironmentPath(*block);
      if (const auto* problem = std::get_if<LayoutProblem>(&path)) return *problem;
      std::optional<std::string>& field =
          signature == kEnvironmentBlock ? link.environmentTarget : link.iconEnvironment;
      field = std::get<std::string>(std::move(path));
    }
    // The list may also end at the end of the bytes without a terminal block.
    offset += *size;
  }
  return std::nullopt;
}

}  // namespace

bool LooksLikeShellLink(ByteView bytes) {
  return bytes.Le32(0) == kShellLinkHeaderSize && bytes.Matches(4, kShellLinkClass);
}

ShellLinkParse ParseShellLink(ByteView bytes) {
  if (bytes.size() > kShellLinkMaxSize) return LayoutProblem::kTooLarge;
  if (!bytes.Holds(0, kShellLinkHeaderSize)) {
    // Under 20 bytes there is too little to hold the size and the class, so the data cannot be
    // ruled out as a link and counts as truncated.
    return LooksLikeShellLink(bytes) || bytes.size() < 20 ? LayoutProblem::kTruncated
                                                          : LayoutProblem::kBadSignature;
  }
  if (!LooksLikeShellLink(bytes)) return LayoutProblem::kBadSignature;
  ShellLink link;
  // These dereferences rely on the Holds check above: every field ends by byte 66, inside the
  // 76-byte header.
  link.flags = *bytes.Le32(kFlagsOffset);
  link.fileAttributes = *bytes.Le32(kAttributesOffset);
  link.fileSize = *bytes.Le32(kFileSizeOffset);
  link.iconIndex = *bytes.LeI32(kIconIndexOffset);
  link.showCommand = *bytes.Le32(kShowCommandOffset);
  link.hotKey = *bytes.Le16(kHotKeyOffset);

  uint64_t offset = kShellLinkHeaderSize;
  if ((link.flags & kHasLinkTargetIdList) != 0) {
    const std::optional<uint16_t> listSize = bytes.Le16(offset);
    // The list size excludes its own 2-byte field.
    if (!listSize || !bytes.Holds(offset + 2, *listSize)) return LayoutProblem::kTruncated;
    offset += 2 + uint64_t{*listSize};
  }
  if ((link.flags & kHasLinkInfo) != 0) {
    const std::optional<uint32_t> infoSize = bytes.Le32(offset);
    if (!infoSize) return LayoutProblem::kTruncated;
    // The LinkInfo size counts itself, so it also advances the offset.
    if (*infoSize < kLinkInfoShortHeader) return LayoutProblem::kBadHeader;
    const std::optional<ByteView> info = bytes.Sub(offset, *infoSize);
    if (!info) return LayoutProblem::kTruncated;
    if (const std::optional<LayoutProblem> problem = ReadLinkInfo(*info, link)) return *problem;
    // Windows ignores the structure that this flag marks.
    if ((link.flags & kForceNoLinkInfo) != 0) link.localPath.reset();
    offset += *infoSize;
  }

  const bool unicode = (link.flags & kIsUnicode) != 0;
  // The order of this table is the order of the strings in the file; each read moves `offset`.
  const std::pair<uint32_t, std::optional<std::string> ShellLink::*> strings[] = {
      {kHasName, &ShellLink::name},
      {kHasRelativePath, &ShellLink::relativePath},
      {kHasWorkingDir, &ShellLink::workingDirectory},
      {kHasArguments, &ShellLink::arguments},
      {kHasIconLocation, &ShellLink::iconLocation},
  };
  for (const auto& [flag, field] : strings) {
    if ((link.flags & flag) == 0) continue;
    TextRead text = CountedString(bytes, unicode, &offset);
    if (const auto* problem = std::get_if<LayoutProblem>(&text)) return *problem;
    link.*field = std::get<std::string>(std::move(text));
  }
  // Extra data starts right after the last counted string.
  if (const std::optional<LayoutProblem> problem = ReadExtraData(bytes, offset, link)) {
    return *problem;
  }
  return link;
}

}  // namespace tesvarov::formats
