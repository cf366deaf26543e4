/*
 * Builds shell links byte by byte: a fixed header with flags and icon index, then the parts the
 * flags announce in order (LinkInfo, counted strings, environment extra blocks), then a four-byte
 * zero that ends the blocks. The tests read every part back, cut the full link at each length to
 * see it refused, and map broken shapes to their LayoutProblem. They also parse internet shortcut
 * text, whose icon keys are read as an INI file is.
 */
#include "formats/shell_link.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "formats/internet_shortcut.h"

namespace tesvarov::formats {
namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian, low byte first; only the low 16 bits of `value` are written.
void Put16(Bytes& bytes, uint32_t value) {
  bytes.push_back(static_cast<uint8_t>(value));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}
// The low half goes first, so the 32-bit value is little-endian as well.
void Put32(Bytes& bytes, uint32_t value) {
  Put16(bytes, value & 0xFFFF);
  Put16(bytes, value >> 16);
}
// UTF-16 units only, with no terminating NUL; callers add one where the format needs it.
void PutWide(Bytes& bytes, const std::u16string& text) {
  for (const char16_t unit : text) Put16(bytes, unit);
}

// Layout: the size, a 16-byte class identifier, the flags at offset 20, zeros up to offset 56, the
// icon index there, and zeros up to kShellLinkHeaderSize.
Bytes Header(uint32_t flags, int32_t iconIndex) {
  Bytes bytes;
  Put32(bytes, kShellLinkHeaderSize);
  constexpr uint8_t kClass[] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
  bytes.insert(bytes.end(), std::begin(kClass), std::end(kClass));
  Put32(bytes, flags);
  bytes.resize(56, 0);
  // A negative index keeps its two's-complement bits: -101 is written as 0xFFFFFF9B.
  Put32(bytes, static_cast<uint32_t>(iconIndex));
  bytes.resize(kShellLinkHeaderSize, 0);
  return bytes;
}

// The count is written apart from the text, so a test can make them disagree, as FullLink does
// with a counted NUL.
void PutCounted(Bytes& bytes, const std::u16string& text, size_t counted) {
  Put16(bytes, static_cast<uint32_t>(counted));
  PutWide(bytes, text);
}

// An environment block of `size` with the path in both fields.
void PutEnvironmentBlock(Bytes& bytes, uint32_t signature, const std::string& ansi,
                         const std::u16string& wide, uint32_t size = 0x314) {
  // `start` lets the final resize cut or pad the block to its declared size: with the default
  // 0x314, the 8 bytes of size and signature plus 780 field bytes fit exactly.
  const size_t start = bytes.size();
  Put32(bytes, size);
  Put32(bytes, signature);
  // 260 ANSI bytes followed by 260 UTF-16 units (520 bytes); the zeros left over end each string.
  Bytes fields(780, 0);
  std::copy(ansi.begin(), ansi.end(), fields.begin());
  // Wide text is capped at 260 units, so a longer path fills the field with no NUL, which one
  // broken case needs.
  for (size_t i = 0; i < wide.size() && i < 260; ++i) {
    fields[260 + 2 * i] = static_cast<uint8_t>(wide[i]);
    fields[261 + 2 * i] = static_cast<uint8_t>(wide[i] >> 8);
  }
  bytes.insert(bytes.end(), fields.begin(), fields.end());
  bytes.resize(start + size, 0);
}

// LinkInfo with an ANSI base path and, from header size 0x24, a Unicode one.
void PutLinkInfo(Bytes& bytes, const std::string& ansi, const std::u16string& wide) {
  Bytes body;
  // Nine 32-bit fields make the 0x24-byte header; every offset counts from the start of LinkInfo.
  const uint32_t headerSize = 0x24;
  const uint32_t baseAt = headerSize;
  body.insert(body.end(), ansi.begin(), ansi.end());
  body.push_back(0);
  // For "C:\Café.exe" (11 bytes) the path and its NUL end at 36 + 12, so the empty suffix is at
  // 48, the wide path at 49, its NUL at 71, and the total size is 73.
  const uint32_t suffixAt = headerSize + static_cast<uint32_t>(body.size());
  body.push_back(0);
  const uint32_t wideAt = headerSize + static_cast<uint32_t>(body.size());
  PutWide(body, wide);
  Put16(body, 0);
  const uint32_t wideSuffixAt = wideAt + static_cast<uint32_t>(wide.size()) * 2;
  // The total size is known only once the body is built, so the header is written after it.
  Put32(bytes, headerSize + static_cast<uint32_t>(body.size()));
  Put32(bytes, headerSize);
  Put32(bytes, 1);  // VolumeIDAndLocalBasePath
  Put32(bytes, 0);  // no VolumeID: it is not read
  Put32(bytes, baseAt);
  Put32(bytes, 0);
  Put32(bytes, suffixAt);
  Put32(bytes, wideAt);
  Put32(bytes, wideSuffixAt);
  bytes.insert(bytes.end(), body.begin(), body.end());
}

// Sets a flag for each part written below, in the order the parser meets them, with an icon index
// of -101.
Bytes FullLink() {
  Bytes bytes = Header(kHasLinkInfo | kHasName | kHasRelativePath | kHasIconLocation | kIsUnicode |
                           kHasExpIcon | kHasExpString,
                       -101);
  PutLinkInfo(bytes, "C:\\Caf\xe9.exe", u"C:\\Caf\u00e9.exe");
  PutCounted(bytes, u"Game", 4);
  PutCounted(bytes, u"..\\Game\\game.exe", 16);
  // A writer that counts the NUL too.
  PutCounted(bytes, std::u16string(u"C:\\icon.ico") + u'\0', 12);
  PutEnvironmentBlock(bytes, 0xA0000001, "%ProgramFiles%\\Game\\game.exe",
                      u"%ProgramFiles%\\Game\\game.exe");
  PutEnvironmentBlock(bytes, 0xA0000007, "%SystemRoot%\\ansi.dll", u"");
  // Four zero bytes end the list of extra blocks.
  Put32(bytes, 0);
  return bytes;
}

// A failed parse is reported by the EXPECT and gives an empty ShellLink, so the checks that follow
// still run.
ShellLink Parsed(const Bytes& bytes) {
  ShellLinkParse parsed = ParseShellLink(ByteView(bytes));
  EXPECT_TRUE(std::holds_alternative<ShellLink>(parsed));
  return std::holds_alternative<ShellLink>(parsed) ? std::get<ShellLink>(parsed) : ShellLink{};
}

TEST(ShellLink, ReadsEveryPartThatNamesAnIcon) {
  const ShellLink link = Parsed(FullLink());
  EXPECT_EQ(link.iconIndex, -101);
  EXPECT_EQ(link.localPath, "C:\\Caf\u00e9.exe");
  EXPECT_EQ(link.name, "Game");
  EXPECT_EQ(link.relativePath, "..\\Game\\game.exe");
  EXPECT_EQ(link.iconLocation, "C:\\icon.ico");
  EXPECT_EQ(link.environmentTarget, "%ProgramFiles%\\Game\\game.exe");
  // An empty wide field gives way to the ANSI one.
  EXPECT_EQ(link.iconEnvironment, "%SystemRoot%\\ansi.dll");
  // No flag announces a working directory, so it stays empty.
  EXPECT_FALSE(link.workingDirectory);
}

TEST(ShellLink, ReadsAnsiStringsInWindows1252) {
  // Without kIsUnicode the counted strings are single bytes and the count is in bytes.
  Bytes bytes = Header(kHasIconLocation, 3);
  const std::string text = "C:\\Caf\xe9\x80.ico";  // é and the euro sign
  Put16(bytes, static_cast<uint32_t>(text.size()));
  bytes.insert(bytes.end(), text.begin(), text.end());
  EXPECT_EQ(Parsed(bytes).iconLocation, "C:\\Caf\u00e9\u20ac.ico");
}

TEST(ShellLink, EveryCutBeforeTheEndOfItsStringsIsRefused) {
  const Bytes whole = FullLink();
  // The strings end before the first extra block.
  const size_t stringsEnd = whole.size() - size_t{2} * 0x314 - 4;
  // Below 20 bytes the class identifier is not whole, so a bad signature is accepted there as well
  // as truncation.
  for (size_t size = 0; size < stringsEnd; ++size) {
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    const ShellLinkParse parsed = ParseShellLink(ByteView(cut));
    ASSERT_TRUE(std::holds_alternative<LayoutProblem>(parsed)) << size;
    const LayoutProblem problem = std::get<LayoutProblem>(parsed);
    EXPECT_TRUE(problem == LayoutProblem::kTruncated ||
                (size < 20 && problem == LayoutProblem::kBadSignature))
        << size;
  }
  // Cut inside a block: the block does not fit.
  for (size_t size = stringsEnd + 1; size < whole.size() - 4; size += 97) {
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    const ShellLinkParse parsed = ParseShellLink(ByteView(cut));
    ASSERT_TRUE(std::holds_alternative<LayoutProblem>(parsed)) << size;
    EXPECT_EQ(std::get<LayoutProblem>(parsed), LayoutProblem::kTruncated) << size;
  }
}

TEST(ShellLink, BrokenLinksAreRefusedWithTheirCause) {
  struct Case {
    const char* label;
    Bytes bytes;
    LayoutProblem problem;
  };
  std::vector<Case> cases;
  {
    Bytes bytes = FullLink();
    // Byte 4 is the first byte of the class identifier.
    bytes[4] = 0x02;
    cases.push_back({"another class", bytes, LayoutProblem::kBadSignature});
  }
  {
    Bytes bytes = Header(kIsUnicode | kHasExpString, 0);
    // 0x200 is smaller than the block's fields, so the resize cuts them off.
    PutEnvironmentBlock(bytes, 0xA0000001, "C:\\x", u"C:\\x", 0x200);
    Put32(bytes, 0);
    cases.push_back({"environment block of the wrong size", bytes, LayoutProblem::kBadHeader});
  }
  {
    Bytes bytes = Header(kIsUnicode | kHasExpString, 0);
    // 300 units are capped at 260, leaving the wide field without its NUL.
    PutEnvironmentBlock(bytes, 0xA0000001, "C:\\x", std::u16string(300, u'A'));
    Put32(bytes, 0);
    cases.push_back({"environment path without its end", bytes, LayoutProblem::kBadHeader});
  }
  {
    Bytes bytes = Header(kIsUnicode, 0);
    // A block size of 6 is smaller than the 8 bytes its size and signature take.
    Put32(bytes, 6);
    Put32(bytes, 0);
    cases.push_back({"block smaller than its own header", bytes, LayoutProblem::kBadHeader});
  }
  {
    Bytes bytes = Header(kHasLinkInfo, 0);
    Put32(bytes, 0x1C);
    Put32(bytes, 0x40);  // a header larger than the structure
    bytes.resize(bytes.size() + 20, 0);
    cases.push_back({"LinkInfo header beyond LinkInfo", bytes, LayoutProblem::kBadHeader});
  }
  {
    Bytes bytes = Header(kHasLinkInfo, 0);
    // A 0x1D-byte LinkInfo is its seven-field 0x1C-byte header plus one byte, the 'A' that the
    // base path offset points at.
    Put32(bytes, 0x1D);
    Put32(bytes, 0x1C);
    Put32(bytes, 1);
    Put32(bytes, 0);
    Put32(bytes, 0x1C);  // the base path runs to the end without its NUL
    Put32(bytes, 0);
    Put32(bytes, 0x1C);
    bytes.push_back('A');
    cases.push_back({"local path without its end", bytes, LayoutProblem::kBadHeader});
  }
  {
    Bytes bytes = FullLink();
    // One byte over kShellLinkMaxSize is refused whatever the content.
    bytes.resize(kShellLinkMaxSize + 1, 0);
    cases.push_back({"larger than any link", bytes, LayoutProblem::kTooLarge});
  }
  for (const Case& c : cases) {
    const ShellLinkParse parsed = ParseShellLink(ByteView(c.bytes));
    ASSERT_TRUE(std::holds_alternative<LayoutProblem>(parsed)) << c.label;
    EXPECT_EQ(std::get<LayoutProblem>(parsed), c.problem) << c.label;
  }
}

TEST(InternetShortcut, ReadsIconKeysAsGetPrivateProfileDoes) {
  struct Case {
    const char* label;
    std::string text;
    std::optional<std::string> iconFile;
    int32_t iconIndex;
  };
  // The cases show section and key names matched in any case, values trimmed, leading digits of
  // the index read with their sign, the first of two keys kept, UTF-8 with a byte order mark and
  // Windows-1252 text decoded, and an index too large clamped to INT32_MAX.
  const Case cases[] = {
      {"plain", "[InternetShortcut]\r\nURL=https://x/\r\nIconFile=C:\\a.exe\r\nIconIndex=-4\r\n",
       "C:\\a.exe", -4},
      {"other sections, keys and case",
       "[DEFAULT]\nIconFile=wrong\n[internetshortcut]\n iconfile = C:\\b.dll \nICONINDEX=+2x\n",
       "C:\\b.dll", 2},
      {"first key wins",
       "[InternetShortcut]\nIconFile=one\nIconFile=two\nIconIndex=1\nIconIndex=9\n", "one", 1},
      {"UTF-8 with its mark", "\xef\xbb\xbf[InternetShortcut]\nIconFile=C:\\Caf\xc3\xa9.ico\n",
       "C:\\Caf\u00e9.ico", 0},
      {"ANSI", "[InternetShortcut]\nIconFile=C:\\Caf\xe9.ico\n", "C:\\Caf\u00e9.ico", 0},
      {"no icon", "[InternetShortcut]\nURL=https://x/\n", std::nullopt, 0},
      // Found by the fuzzer: a value ends at a NUL, as a C string does.
      {"a NUL in a value", std::string("[InternetShortcut]\nIconFile=C:\\P\0\0@a.exe\n", 41),
       "C:\\P", 0},
      {"index beyond 32 bits", "[InternetShortcut]\nIconIndex=99999999999\n", std::nullopt,
       INT32_MAX},
  };
  for (const Case& c : cases) {
    const Bytes bytes(c.text.begin(), c.text.end());
    auto parsed = ParseInternetShortcut(ByteView(bytes));
    ASSERT_TRUE(std::holds_alternative<InternetShortcut>(parsed)) << c.label;
    const InternetShortcut& shortcut = std::get<InternetShortcut>(parsed);
    EXPECT_EQ(shortcut.iconFile, c.iconFile) << c.label;
    EXPECT_EQ(shortcut.iconIndex, c.iconIndex) << c.label;
  }
  // Text without an InternetShortcut section is refused as a bad signature.
  const std::string notOne = "[Desktop Entry]\nIcon=x\n";
  const auto parsed = ParseInternetShortcut(ByteView(Bytes(notOne.begin(), notOne.end())));
  ASSERT_TRUE(std::holds_alternative<LayoutProblem>(parsed));
  EXPECT_EQ(std::get<LayoutProblem>(parsed), LayoutProblem::kBadSignature);
}

}  // namespace
}  // namespace tesvarov::formats
