/*
 * Parses the bytes of a Windows version resource (RT_VERSION) in either its 32-bit or its 16-bit
 * layout, and picks the string table the shell would show. Parse tells the layout from where the
 * root key sits, then hands the bytes to a BlockReader that reads one length-prefixed block at a
 * time, clamping each child to its parent's end. The root's value becomes FixedFileInfo, and its
 * children are walked once, with StringFileInfo children becoming tables and
 * VarFileInfo\Translation becoming language and code-page pairs. ChooseStringTable then matches
 * those pairs against the tables through a chain of fallbacks.
 */
#include "formats/version_resource.h"

#include <algorithm>
#include <array>

namespace tesvarov::formats {
namespace {

// Rounds up to the next multiple of four, the alignment every value and child keeps from the start
// of the resource: 13 gives 16, and 16 stays 16.
constexpr uint64_t Align4(uint64_t offset) { return (offset + 3) & ~uint64_t{3}; }

constexpr std::string_view kRootKey = "VS_VERSION_INFO";
constexpr std::u16string_view kStringFileInfo = u"StringFileInfo";
constexpr std::u16string_view kVarFileInfo = u"VarFileInfo";
constexpr std::u16string_view kTranslation = u"Translation";

// The root key as the 32-bit format stores it, UTF-16LE.
constexpr std::array<uint8_t, kRootKey.size() * 2> WideRootKey() {
  // Zero-initialised, so each odd byte stays zero and each ASCII character becomes one
  // little-endian UTF-16 unit.
  std::array<uint8_t, kRootKey.size() * 2> bytes{};
  for (size_t i = 0; i < kRootKey.size(); ++i) bytes[i * 2] = static_cast<uint8_t>(kRootKey[i]);
  return bytes;
}
constexpr std::array<uint8_t, kRootKey.size()* 2> kWideRootKey = WideRootKey();

// Windows-1252 at 0x80..0x9F; its other bytes are Latin-1's.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Bytes 0x80 to 0x9F come from the table, and every other byte maps to the code point of the same
// value.
char16_t FromWindows1252(uint8_t byte) {
  if (byte >= 0x80 && byte < 0xA0) return kWindows1252High[byte - 0x80];
  return byte;
}

char16_t AsciiLower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Compares ASCII case-insensitively and nothing beyond ASCII, so a length mismatch fails at once.
bool SameAsciiCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char16_t x, char16_t y) { return AsciiLower(x) == AsciiLower(y); });
}

// Reads hexadecimal digits of either case; any other character gives none. Only four digits fit,
// and more would shift the high ones out. For example, "04B0" gives 0x04B0.
std::optional<uint16_t> HexWord(std::u16string_view digits) {
  uint16_t value = 0;
  for (char16_t c : digits) {
    uint16_t digit = 0;
    if (c >= u'0' && c <= u'9') {
      digit = static_cast<uint16_t>(c - u'0');
    } else if (AsciiLower(c) >= u'a' && AsciiLower(c) <= u'f') {
      digit = static_cast<uint16_t>(AsciiLower(c) - u'a' + 10);
    } else {
      return std::nullopt;
    }
    value = static_cast<uint16_t>(value << 4 | digit);
  }
  return value;
}

struct Block {
  // Clamped so that a child whose stated length runs past its parent stops at the parent's end.
  uint64_t end = 0;  // cut to the parent's end
  uint16_t valueLength = 0;
  std::u16string key;
  // In the 32-bit layout, the value begins at the next four-byte boundary after the key's
  // terminating zero.
  uint64_t value = 0;     // where the value starts, at most `end`
  uint64_t children = 0;  // where the first child starts, at most `end`
};

class BlockReader {
 public:
  BlockReader(ByteView bytes, bool sixteenBit) : bytes_(bytes), sixteenBit_(sixteenBit) {}

  // The block at `at` within [at, limit): none when its header or its key
  // does not fit there, or when it states a length shorter than its header.
  std::optional<Block> Read(uint64_t at, uint64_t limit) const {
    // Missing bytes give none here, which Read reports as an unreadable block.
    const std::optional<uint16_t> length = bytes_.Le16(at);
    const std::optional<uint16_t> valueLength = bytes_.Le16(at + 2);
    const uint64_t headerSize = sixteenBit_ ? 4 : 6;
    if (!length || !valueLength || *length < headerSize) return std::nullopt;
    Block block;
    // If the block's stated end runs past limit, it is cut to limit. If the cut leaves no room for
    // the header, the block is rejected below.
    block.end = std::min<uint64_t>(at + *length, limit);
    if (block.end < at + headerSize) return std::nullopt;
    block.valueLength = *valueLength;
    uint64_t valueBytes = *valueLength;
    // In the 32-bit format a text value counts its length in characters.
    if (!sixteenBit_ && bytes_.Le16(at + 4).value_or(0) == 1) valueBytes *= 2;
    // Worked example with a 32-bit root at 0: the key "VS_VERSION_INFO" and its zero occupy bytes
    // 6 to 37, so the key ends at 38. The value then starts at Align4(38)=40, and a 52-byte value
    // puts the children at Align4(92)=92.
    const std::optional<uint64_t> keyEnd = ReadText(at + headerSize, block.end, &block.key);
    if (!keyEnd) return std::nullopt;
    block.value = std::min(Align4(*keyEnd), block.end);
    block.children = std::min(Align4(block.value + valueBytes), block.end);
    return block;
  }

  // The first child of `parent` (at its children) or the one after `previous`.
  std::optional<Block> Next(const Block& parent, uint64_t at) const {
    // A child offset at or past the parent's end ends the walk, so callers loop until this or Read
    // gives none.
    if (at >= parent.end) return std::nullopt;
    return Read(at, parent.end);
  }
  // Where the sibling after a block that starts at `at` starts.
  uint64_t After(uint64_t at) const { return Align4(at + bytes_.Le16(at).value_or(0)); }

  // A string's value: its text up to its first zero or its block's end.
  std::u16string ValueText(const Block& block) const {
    std::u16string text;
    // A zero valueLength gives empty text even when bytes follow the key.
    if (block.valueLength != 0) ReadText(block.value, block.end, &text);
    return text;
  }

  // The text at `at` up to its zero: where the text after the zero starts,
  // or none when no zero comes before `limit` (`*text` then holds what was
  // there).
  std::optional<uint64_t> ReadText(uint64_t at, uint64_t limit, std::u16string* text) const {
    text->clear();
    // The 16-bit layout stores one byte per character, and the 32-bit layout stores one UTF-16
    // unit.
    const uint64_t unit = sixteenBit_ ? 1 : 2;
    for (; at + unit <= limit; at += unit) {
      // 16-bit text is decoded as Windows-1252, whatever code page the table's key names.
      const char16_t c = sixteenBit_ ? FromWindows1252(bytes_.U8(at).value_or(0))
                                     : static_cast<char16_t>(bytes_.Le16(at).value_or(0));
      if (c == 0) return at + unit;
      text->push_back(c);
    }
    return std::nullopt;
  }

  ByteView bytes() const { return bytes_; }

 private:
  ByteView bytes_;
  bool sixteenBit_;
};

std::optional<FixedFileInfo> ReadFixed(ByteView bytes, const Block& root) {
  // The root's value must be at least a full VS_FIXEDFILEINFO, and its signature must match, or no
  // fixed information is reported.
  if (root.valueLength < kFixedFileInfoSize) return std::nullopt;
  const std::optional<ByteView> value = bytes.Sub(root.value, kFixedFileInfoSize);
  // Requires the 52 bytes to lie both inside the buffer and inside the root block.
  if (!value || root.value + kFixedFileInfoSize > root.end) return std::nullopt;
  if (value->Le32(0) != kFixedFileInfoSignature) return std::nullopt;
  FixedFileInfo fixed;
  const auto word = [&](uint64_t offset) { return value->Le16(offset).value_or(0); };
  // Each version is two DWORDs, most significant first: major in the high
  // word of the first, minor in its low word.
  for (uint64_t at : {8u, 16u}) {
    uint16_t* parts = at == 8 ? fixed.fileVersion : fixed.productVersion;
    parts[0] = word(at + 2);
    parts[1] = word(at);
    parts[2] = word(at + 6);
    parts[3] = word(at + 4);
  }
  // The flags at offset 28 are masked by the mask stored at offset 24.
  fixed.fileFlags = value->Le32(24).value_or(0) & value->Le32(28).value_or(0);
  fixed.fileOs = value->Le32(32).value_or(0);
  fixed.fileType = value->Le32(36).value_or(0);
  return fixed;
}

void ReadStringTables(const BlockReader& reader, const Block& info,
                      std::vector<VersionStringTable>* tables) {
  // The walk stops at the first child that cannot be read, and tables read before it are kept.
  for (uint64_t at = info.children; std::optional<Block> table = reader.Next(info, at);
       at = reader.After(at)) {
    VersionStringTable read;
    read.key = table->key;
    // Language and code page are filled only for an eight-digit key. For example, "040904B0" gives
    // 0x0409 and 0x04B0. If either half is not hexadecimal, both are cleared, so TableOf never
    // matches that table.
    if (read.key.size() == 8) {
      read.language = HexWord(std::u16string_view(read.key).substr(0, 4));
      read.codePage = HexWord(std::u16string_view(read.key).substr(4));
      if (!read.language || !read.codePage) read.language = read.codePage = std::nullopt;
    }
    // Each string's key becomes its name, and its value is read up to its first zero.
    for (uint64_t stringAt = table->children;
         std::optional<Block> string = reader.Next(*table, stringAt);
         stringAt = reader.After(stringAt)) {
      read.strings.push_back(VersionString{string->key, reader.ValueText(*string)});
    }
    tables->push_back(std::move(read));
  }
}

void ReadTranslations(const BlockReader& reader, const Block& info,
                      std::vector<VersionTranslation>* translations) {
  for (uint64_t at = info.children; std::optional<Block> var = reader.Next(info, at);
       at = reader.After(at)) {
    // Only the Translation child is read, and any others under VarFileInfo are skipped.
    if (!SameAsciiCase(var->key, kTranslation)) continue;
    // Each entry takes four bytes: language, then code page. The count is limited by both the
    // stated length and the bytes before the block's end, so a valueLength of 8 gives two entries.
    const uint64_t count = std::min<uint64_t>(var->valueLength, var->end - var->value) / 4;
    for (uint64_t i = 0; i < count; ++i) {
      const uint64_t entry = var->value + i * 4;
      translations->push_back(VersionTranslation{reader.bytes().Le16(entry).value_or(0),
                                                 reader.bytes().Le16(entry + 2).value_or(0)});
    }
  }
}

}  // namespace

// Linear search. When keys repeat, the first match wins.
const std::u16string* VersionStringTable::Find(std::u16string_view wanted) const {
  for (const VersionString& string : strings) {
    if (SameAsciiCase(string.key, wanted)) return &string.value;
  }
  return nullptr;
}

std::optional<VersionResource> VersionResource::Parse(ByteView bytes,
                                                      VersionResourceProblem* problem) {
  // Records the reason only when the caller passed somewhere to put it.
  const auto fail = [&](VersionResourceProblem why) -> std::optional<VersionResource> {
    if (problem != nullptr) *problem = why;
    return std::nullopt;
  };
  VersionResource resource;
  // The 32-bit layout has a six-byte header before the UTF-16 key, and the 16-bit layout has a
  // four-byte header before a byte key.
  if (bytes.Matches(6, kWideRootKey)) {
    resource.sixteenBit = false;
  } else if (bytes.Matches(4, kRootKey)) {
    resource.sixteenBit = true;
  } else {
    // Fewer than 36 bytes, the smallest 32-bit header with its key, counts as truncated rather
    // than a wrong signature.
    return fail(bytes.size() < 6 + kWideRootKey.size() ? VersionResourceProblem::kTruncated
                                                       : VersionResourceProblem::kBadSignature);
  }
  const BlockReader reader(bytes, resource.sixteenBit);
  const std::optional<Block> root = reader.Read(0, bytes.size());
  if (!root) return fail(VersionResourceProblem::kTruncated);
  // A missing or invalid fixed block leaves fixed empty without failing the parse.
  resource.fixed = ReadFixed(bytes, *root);
  for (uint64_t at = root->children; std::optional<Block> info = reader.Next(*root, at);
       at = reader.After(at)) {
    // Several StringFileInfo or VarFileInfo children each append to the same lists.
    if (SameAsciiCase(info->key, kStringFileInfo)) {
      ReadStringTables(reader, *info, &resource.tables);
    } else if (SameAsciiCase(info->key, kVarFileInfo)) {
      ReadTranslations(reader, *info, &resource.translations);
    }
  }
  return resource;
}

namespace {

// The low ten bits of a LANGID are its primary language, and the sublanguage sits above them.
constexpr uint16_t PrimaryLanguage(uint16_t language) { return language & 0x3FF; }

// A table whose key was not parsed has no language, and an empty optional never equals a number,
// so it is never returned here.
const VersionStringTable* TableOf(const VersionResource& resource, uint16_t language,
                                  uint16_t codePage) {
  for (const VersionStringTable& table : resource.tables) {
    if (table.language == language && table.codePage == codePage) return &table;
  }
  return nullptr;
}

}  // namespace

const VersionStringTable* ChooseStringTable(const VersionResource& resource,
                                            uint16_t userLanguage) {
  // Walks translations in their stored order and returns the first one that passes `fits` and also
  // has a table.
  const auto matching = [&](auto&& fits) -> const VersionStringTable* {
    for (const VersionTranslation& entry : resource.translations) {
      if (!fits(entry)) continue;
      if (const VersionStringTable* table = TableOf(resource, entry.language, entry.codePage)) {
        return table;
      }
    }
    return nullptr;
  };
  if (const VersionStringTable* table =
          matching([&](const VersionTranslation& e) { return e.language == userLanguage; })) {
    return table;
  }
  if (const VersionStringTable* table = matching([&](const VersionTranslation& e) {
        return PrimaryLanguage(e.language) == PrimaryLanguage(userLanguage);
      })) {
    return table;
  }
  if (!resource.translations.empty()) {
    const VersionTranslation& first = resource.translations.front();
    if (const VersionStringTable* table = TableOf(resource, first.language, first.codePage)) {
      return table;
    }
  }
  // These are the US English pairs the header lists, tried in that order.
  constexpr VersionTranslation kUsual[] = {{0x0409, 0x04B0}, {0x0409, 0x04E4}, {0x0409, 0x0000}};
  for (const VersionTranslation& usual : kUsual) {
    if (const VersionStringTable* table = TableOf(resource, usual.language, usual.codePage)) {
      return table;
    }
  }
  // This is the last resort, and it ignores every key.
  return resource.tables.empty() ? nullptr : &resource.tables.front();
}

}  // namespace tesvarov::formats
