#include "formats/modules/resource_text.h"

#ifdef _WIN32
#include "platform/text/code_page_text.h"
#else
#include "formats/windows_text.h"
#endif

namespace tesvarov::platform::modulefile {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

#ifndef _WIN32
// Reads one code point from UTF-8 at *i and moves past it; a malformed
// sequence yields U+FFFD for its first byte.
char32_t NextUtf8(std::string_view text, size_t* i) {
  const auto lead = static_cast<unsigned char>(text[(*i)++]);
  if (lead < 0x80) return lead;
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (more < 0 || *i + static_cast<size_t>(more) > text.size()) return kReplacement;
  char32_t c = lead & (0x3F >> more);
  for (int k = 0; k < more; ++k) {
    const auto next = static_cast<unsigned char>(text[*i + static_cast<size_t>(k)]);
    if ((next & 0xC0) != 0x80) return kReplacement;
    c = (c << 6) | (next & 0x3F);
  }
  *i += static_cast<size_t>(more);
  return c;
}

#endif

// Reads one code point from UTF-16 at *i and moves past it.
char32_t NextUtf16(std::u16string_view text, size_t* i) {
  const char32_t unit = text[(*i)++];
  if (unit >= 0xD800 && unit < 0xDC00 && *i < text.size() && text[*i] >= 0xDC00 &&
      text[*i] < 0xE000) {
    const char32_t low = text[(*i)++];
    return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
  }
  if (unit >= 0xD800 && unit < 0xE000) return kReplacement;
  return unit;
}

// Upper case for the letters that resource names use in practice: ASCII,
// Latin-1, Greek and Cyrillic.
char32_t UpperCase(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

}  // namespace

#ifdef _WIN32

namespace {
UINT CodePageOf(TextEncoding encoding) {
  return encoding == TextEncoding::kUtf8 ? CP_UTF8 : CP_ACP;
}
}  // namespace

std::string SystemTextFromUtf16(std::u16string_view text, TextEncoding encoding) {
  const std::wstring_view wide(reinterpret_cast<const wchar_t*>(text.data()), text.size());
  return win32::CodePageFromWide(wide, CodePageOf(encoding), 0, nullptr);
}

namespace {
std::u16string Utf16FromSystemText(std::string_view text, TextEncoding encoding) {
  const std::wstring wide = win32::WideFromCodePage(text, CodePageOf(encoding));
  return {wide.begin(), wide.end()};
}
}  // namespace

#else

std::string SystemTextFromUtf16(std::u16string_view text, TextEncoding /*encoding*/) {
  std::string out;
  for (size_t i = 0; i < text.size();) formats::AppendUtf8(out, NextUtf16(text, &i));
  return out;
}

namespace {
std::u16string Utf16FromSystemText(std::string_view text, TextEncoding /*encoding*/) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    const char32_t c = NextUtf8(text, &i);
    if (c >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}
}  // namespace

#endif

bool SameUtf16Name(std::u16string_view stored, std::string_view wanted, TextEncoding encoding) {
  const std::u16string wantedUtf16 = Utf16FromSystemText(wanted, encoding);
  const std::u16string_view other = wantedUtf16;
  size_t i = 0;
  size_t j = 0;
  while (i < stored.size() && j < other.size()) {
    if (UpperCase(NextUtf16(stored, &i)) != UpperCase(NextUtf16(other, &j))) return false;
  }
  return i == stored.size() && j == other.size();
}

bool SameByteName(std::string_view stored, std::string_view wanted) {
  if (stored.size() != wanted.size()) return false;
  // ANSI names of unknown code page: only ASCII letters are folded, so
  // that no byte of a double-byte character is mistaken for a letter.
  for (size_t i = 0; i < stored.size(); ++i) {
    const auto a = static_cast<unsigned char>(stored[i]);
    const auto b = static_cast<unsigned char>(wanted[i]);
    if ((a < 0x80 ? UpperCase(a) : a) != (b < 0x80 ? UpperCase(b) : b)) return false;
  }
  return true;
}

std::optional<uint32_t> NumberedName(std::string_view text) {
  if (text.empty() || text[0] != '#') return std::nullopt;
  uint32_t value = 0;
  for (size_t i = 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + static_cast<uint32_t>(text[i] - '0');
    if (value >= kNoSuchIdentifier) return kNoSuchIdentifier;
  }
  return value;
}

}  // namespace tesvarov::platform::modulefile
