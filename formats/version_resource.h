// The version resource (RT_VERSION, VS_VERSIONINFO) of a module: the fixed
// file information, the StringFileInfo tables of text fields, and the
// VarFileInfo\Translation list of languages and code pages.
//
// Every part is a block: its length (16 bits, the block with its children),
// the length of its value, in the 32-bit format a type (1 for text, 0 for
// binary), then its key as zero-terminated text (UTF-16, or bytes of the code
// page in the 16-bit format of NE modules), its value and its children, each
// starting at a multiple of four bytes from the start of the resource.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/byte_view.h"

namespace tesvarov::formats {

inline constexpr uint32_t kFixedFileInfoSignature = 0xFEEF04BD;
inline constexpr uint32_t kFixedFileInfoSize = 52;

// VS_FIXEDFILEINFO: the numbers a version is compared by.
struct FixedFileInfo {
  uint16_t fileVersion[4] = {};     // major, minor, build, revision
  uint16_t productVersion[4] = {};  // likewise
  uint32_t fileFlags = 0;           // already masked by dwFileFlagsMask
  uint32_t fileOs = 0;
  uint32_t fileType = 0;
};

struct VersionString {
  std::u16string key;
  std::u16string value;
};

// One StringFileInfo table, keyed "LLLLCCCC": a language and a code page in
// hexadecimal.
struct VersionStringTable {
  std::u16string key;
  // The key's language and code page, none when the key is not eight
  // hexadecimal digits.
  std::optional<uint16_t> language;
  std::optional<uint16_t> codePage;
  std::vector<VersionString> strings;

  // The value of `key` (compared without regard to ASCII case, as
  // VerQueryValue does), none when the table has no such string.
  const std::u16string* Find(std::u16string_view key) const;
};

// A language and code page pair of VarFileInfo\Translation.
struct VersionTranslation {
  uint16_t language = 0;
  uint16_t codePage = 0;
};

enum class VersionResourceProblem : uint8_t {
  kTruncated,     // the root block's header or key ends before the bytes do
  kBadSignature,  // the root block is not VS_VERSION_INFO
};

struct VersionResource {
  bool sixteenBit = false;  // the NE format: keys and texts in a code page
  std::optional<FixedFileInfo> fixed;
  std::vector<VersionTranslation> translations;
  std::vector<VersionStringTable> tables;

  // Reads the bytes of an RT_VERSION resource, in either format (told by
  // where its key begins). Children that end beyond their parent are cut
  // to it, a child that cannot be read ends its parent's list, and a
  // string's value ends at its first zero or at its block's end: what is
  // read before a break is kept. Texts of the 16-bit format are taken as
  // Windows-1252, the code page their tables almost always name.
  static std::optional<VersionResource> Parse(ByteView bytes,
                                              VersionResourceProblem* problem = nullptr);
};

// The table whose texts Windows' shell shows for a user whose interface
// language is `userLanguage`:
//  1. a table named by a Translation entry of exactly that language, in the
//     list's order; then one named by an entry of the same primary
//     language (any sublanguage);
//  2. the table of the first Translation entry;
//  3. the usual US English tables: 040904B0 (Unicode), 040904E4 (Windows-
//     1252), 04090000;
//  4. the first table stored.
// None when the resource has no table.
const VersionStringTable* ChooseStringTable(const VersionResource& resource, uint16_t userLanguage);

}  // namespace tesvarov::formats
