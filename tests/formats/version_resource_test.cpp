/*
 * Builds version resources as resource compilers lay them out, in the 32-bit and the 16-bit form,
 * through one nested-block builder, then parses them back. The tests check the fixed version
 * numbers, the string tables named by hexadecimal language and code page, and the translation
 * list. They cover truncated, mis-signed and zero-length blocks and show how much of a cut
 * resource is still read. A last test walks the order in which ChooseStringTable falls back from
 * the user's language to US English and then to the first table.
 */
#include "formats/version_resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tesvarov::formats {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes in place, low byte first; `bytes` must already reach `at + 1`.
void PutWord(Bytes& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Rounds up to a multiple of four with zeros: 38 bytes become 40.
void Pad(Bytes& bytes) { bytes.resize((bytes.size() + 3) & ~size_t{3}); }

// A block as resource compilers write it: 32-bit (UTF-16 keys, a type) or
// 16-bit (Windows-1252 keys), each part at a multiple of four bytes.
struct BlockMaker {
  // True gives the 32-bit layout, false the 16-bit one.
  bool wide = true;

  Bytes Text(const std::u16string& text) const {
    Bytes bytes;
    for (char16_t c : text) {
      bytes.push_back(static_cast<uint8_t>(c));
      // The 16-bit form keeps only the low byte of each unit, so a character above 0xFF loses its
      // high byte.
      if (wide) bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    bytes.insert(bytes.end(), wide ? 2 : 1, 0);
    return bytes;
  }

  Bytes Block(const std::u16string& key, const Bytes& value, const std::vector<Bytes>& children,
              bool isText = false) const {
    // The header holds the length, the value length and, in the 32-bit form only, the type: 6
    // bytes or 4.
    Bytes bytes(wide ? 6 : 4, 0);
    // Wide text counts its value in UTF-16 units, anything else in bytes: "Viewer" with its NUL is
    // 14 bytes, so 7.
    PutWord(bytes, 2, static_cast<uint16_t>(isText && wide ? value.size() / 2 : value.size()));
    if (wide) PutWord(bytes, 4, isText ? 1 : 0);
    const Bytes name = Text(key);
    bytes.insert(bytes.end(), name.begin(), name.end());
    // Padding puts the value, and each child after it, at a multiple of four.
    Pad(bytes);
    bytes.insert(bytes.end(), value.begin(), value.end());
    for (const Bytes& child : children) {
      Pad(bytes);
      bytes.insert(bytes.end(), child.begin(), child.end());
    }
    // The length goes in last, once the children are appended; it covers no padding after the last
    // child.
    PutWord(bytes, 0, static_cast<uint16_t>(bytes.size()));
    return bytes;
  }

  Bytes String(const std::u16string& key, const std::u16string& value) const {
    return Block(key, Text(value), {}, true);
  }

  Bytes Resource(const std::vector<Bytes>& tables, const Bytes& translations) const {
    Bytes fixed(kFixedFileInfoSize, 0);
    // Each 32-bit field is stored low word first, so the pair 2, 1 is version 1.2 and the file
    // version reads 1, 2, 3, 4; the flags 0x0B follow the mask 0x3F.
    const uint16_t words[] = {0x04BD, 0xFEEF, 0, 1, 2, 1, 4, 3, 6, 5, 8, 7, 0x3F, 0, 0x0B, 0};
    for (size_t i = 0; i < std::size(words); ++i) PutWord(fixed, i * 2, words[i]);
    // StringFileInfo comes first; VarFileInfo is added only when there are translations.
    std::vector<Bytes> children = {Block(u"StringFileInfo", {}, tables)};
    if (!translations.empty()) {
      children.push_back(Block(u"VarFileInfo", {}, {Block(u"Translation", translations, {})}));
    }
    return Block(u"VS_VERSION_INFO", fixed, children);
  }
};

// Four bytes per pair: the language, then the code page.
Bytes Translations(const std::vector<std::pair<uint16_t, uint16_t>>& pairs) {
  Bytes bytes(pairs.size() * 4, 0);
  for (size_t i = 0; i < pairs.size(); ++i) {
    PutWord(bytes, i * 4, pairs[i].first);
    PutWord(bytes, i * 4 + 2, pairs[i].second);
  }
  return bytes;
}

std::optional<VersionResource> Parse(const Bytes& bytes,
                                     VersionResourceProblem* problem = nullptr) {
  return VersionResource::Parse(ByteView(bytes), problem);
}

TEST(VersionResourceTest, ReadsTheFixedNumbersTablesAndTranslationsOfBothFormats) {
  for (bool wide : {true, false}) {
    // The same resource in both forms must read the same.
    const BlockMaker make{wide};
    const Bytes bytes = make.Resource(
        {make.Block(u"040904E4", {},
                    {make.String(u"FileDescription", u"Caf\u00e9 viewer"),
                     make.String(u"ProductName", u"Tesvarov")}),
         make.Block(u"040704b0", {}, {make.String(u"FileDescription", u"Betrachter")})},
        Translations({{0x409, 1252}, {0x407, 1200}}));
    const std::optional<VersionResource> read = Parse(bytes);
    ASSERT_TRUE(read) << wide;
    EXPECT_EQ(read->sixteenBit, !wide);
    ASSERT_TRUE(read->fixed);
    EXPECT_EQ(std::vector<uint16_t>(read->fixed->fileVersion, read->fixed->fileVersion + 4),
              (std::vector<uint16_t>{1, 2, 3, 4}));
    EXPECT_EQ(std::vector<uint16_t>(read->fixed->productVersion, read->fixed->productVersion + 4),
              (std::vector<uint16_t>{5, 6, 7, 8}));
    // The flags are kept as masked by the flag mask: 0x0B & 0x3F is 0x0B.
    EXPECT_EQ(read->fixed->fileFlags, 0x0Bu & 0x3Fu);
    ASSERT_EQ(read->tables.size(), 2u);
    EXPECT_EQ(read->tables[0].language, 0x409);
    EXPECT_EQ(read->tables[0].codePage, 1252);
    EXPECT_EQ(read->tables[1].language, 0x407);  // lower-case hexadecimal too
    EXPECT_EQ(read->tables[1].codePage, 1200);
    // Keys are found whatever their case.
    ASSERT_NE(read->tables[0].Find(u"filedescription"), nullptr);
    EXPECT_EQ(*read->tables[0].Find(u"FILEDESCRIPTION"), u"Caf\u00e9 viewer");
    EXPECT_EQ(*read->tables[0].Find(u"ProductName"), u"Tesvarov");
    EXPECT_EQ(read->tables[0].Find(u"CompanyName"), nullptr);
    ASSERT_EQ(read->translations.size(), 2u);
    EXPECT_EQ(read->translations[1].language, 0x407);
    EXPECT_EQ(read->translations[1].codePage, 1200);
  }
}

TEST(VersionResourceTest, SixteenBitTextsAreWindows1252) {
  const BlockMaker make{false};
  Bytes bytes = make.Resource(
      {make.Block(u"040904E4", {}, {make.String(u"FileDescription", u"A\u0080B\u0099")})}, {});
  // The builder wrote the low bytes: 0x80 is the euro sign and 0x99 the
  // trade mark sign in Windows-1252.
  const std::optional<VersionResource> read = Parse(bytes);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->tables.size(), 1u);
  EXPECT_EQ(*read->tables[0].Find(u"FileDescription"), u"A\u20ACB\u2122");
}

TEST(VersionResourceTest, MalformedBytes) {
  const BlockMaker make{true};
  const Bytes good =
      make.Resource({make.Block(u"040904b0", {}, {make.String(u"FileDescription", u"Viewer")})},
                    Translations({{0x409, 1200}}));
  ASSERT_TRUE(Parse(good));

  VersionResourceProblem problem{};
  // 20 bytes end before the fixed part.
  EXPECT_FALSE(Parse(Bytes(good.begin(), good.begin() + 20), &problem));
  EXPECT_EQ(problem, VersionResourceProblem::kTruncated);
  Bytes renamed = good;
  // Byte 6 is the first key character in the 32-bit form.
  renamed[6] = 'W';
  EXPECT_FALSE(Parse(renamed, &problem));
  EXPECT_EQ(problem, VersionResourceProblem::kBadSignature);
  // A root that claims less than its own header.
  Bytes tiny = good;
  // A length of 4 is less than the root's own 6-byte header.
  PutWord(tiny, 0, 4);
  EXPECT_FALSE(Parse(tiny, &problem));
  EXPECT_EQ(problem, VersionResourceProblem::kTruncated);

  // Cut inside a string's value: what is there of it is read, and the
  // translations behind it are not.
  const Bytes viewer = make.Text(u"Viewer");
  const auto valueAt = std::search(good.begin(), good.end(), viewer.begin(), viewer.end());
  ASSERT_NE(valueAt, good.end());
  // Six bytes of the UTF-16 value are three units, "Vie".
  const std::optional<VersionResource> cut = Parse(Bytes(good.begin(), valueAt + 6));
  ASSERT_TRUE(cut);
  EXPECT_TRUE(cut->fixed);
  ASSERT_EQ(cut->tables.size(), 1u);
  ASSERT_NE(cut->tables[0].Find(u"FileDescription"), nullptr);
  EXPECT_EQ(*cut->tables[0].Find(u"FileDescription"), u"Vie");
  EXPECT_TRUE(cut->translations.empty());

  // A child that claims a length of zero ends its parent's list rather than
  // being read again and again.
  Bytes zeroChild = good;
  // 6 + 32 + 2: the header, "VS_VERSION_INFO" and its NUL in 16 units, and padding from 38 to 40.
  const size_t stringFileInfo = 6 + 32 + 2 + kFixedFileInfoSize;  // header, key, padding, value
  // The key's first letter confirms that the offset lands on the child's header.
  ASSERT_EQ(zeroChild[stringFileInfo + 6], 'S');
  PutWord(zeroChild, stringFileInfo, 0);
  const std::optional<VersionResource> stopped = Parse(zeroChild);
  ASSERT_TRUE(stopped);
  EXPECT_TRUE(stopped->tables.empty());
  EXPECT_TRUE(stopped->translations.empty());

  // A fixed part with a wrong signature is no fixed part; the rest is read.
  Bytes unsigned_ = good;
  // Flips the low byte of the fixed part's first word.
  unsigned_[6 + 32 + 2] ^= 0xFF;
  const std::optional<VersionResource> noFixed = Parse(unsigned_);
  ASSERT_TRUE(noFixed);
  EXPECT_FALSE(noFixed->fixed);
  EXPECT_EQ(noFixed->tables.size(), 1u);
}

TEST(VersionResourceTest, ChoosesTheTableWindowsShows) {
  const auto table = [](uint16_t language, uint16_t codePage) {
    VersionStringTable made;
    made.language = language;
    made.codePage = codePage;
    return made;
  };
  struct Case {
    const char* what;
    std::vector<VersionTranslation> translations;
    std::vector<VersionStringTable> tables;
    uint16_t userLanguage;
    int chosen;  // index into tables, -1 for none
  };
  // Order: the user's exact language among the translations, then the same primary language, then
  // the first translation; a translation counts only if its table exists. Otherwise US English in
  // Unicode, then Windows-1252, then without a code page, then the first table, and none when
  // there are no tables.
  const Case cases[] = {
      {"the user's language among the translations",
       {{0x407, 1200}, {0x409, 1200}, {0x804, 1200}},
       {table(0x409, 1200), table(0x407, 1200), table(0x804, 1200)},
       0x804,
       2},
      {"the user's primary language (de-AT finds de-DE)",
       {{0x409, 1200}, {0x407, 1200}},
       {table(0x409, 1200), table(0x407, 1200)},
       0xC07,
       1},
      {"an exact language before a primary one listed earlier",
       {{0x809, 1200}, {0x409, 1200}},
       {table(0x809, 1200), table(0x409, 1200)},
       0x409,
       1},
      {"the first translation for any other language",
       {{0x407, 1200}, {0x409, 1200}},
       {table(0x409, 1200), table(0x407, 1200)},
       0x411,
       1},
      {"a translation without its table: US English Unicode, not the next translation",
       {{0x409, 1252}, {0x407, 1200}},
       {table(0x407, 1200), table(0x409, 1200)},
       0x409,
       1},
      {"US English Unicode when no translation names a table",
       {{0x40C, 1252}},
       {table(0x411, 1200), table(0x409, 1252), table(0x409, 1200)},
       0x40C,
       2},
      {"then US English Windows-1252",
       {},
       {table(0x411, 1200), table(0x409, 0), table(0x409, 1252)},
       0x407,
       2},
      {"then US English without a code page", {}, {table(0x411, 1200), table(0x409, 0)}, 0x407, 1},
      {"then the first table", {{0x40C, 1252}}, {table(0x411, 1200), table(0x412, 1200)}, 0x409, 0},
      {"none without tables", {{0x409, 1200}}, {}, 0x409, -1},
  };
  for (const Case& c : cases) {
    // A fresh resource for each case, so the result can be compared by address with its own
    // tables.
    VersionResource resource;
    resource.translations = c.translations;
    resource.tables = c.tables;
    const VersionStringTable* chosen = ChooseStringTable(resource, c.userLanguage);
    if (c.chosen < 0) {
      EXPECT_EQ(chosen, nullptr) << c.what;
    } else {
      EXPECT_EQ(chosen, &resource.tables[static_cast<size_t>(c.chosen)]) << c.what;
    }
  }
}

}  // namespace
}  // namespace tesvarov::formats
