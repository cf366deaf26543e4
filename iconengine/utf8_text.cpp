/*
 * Converts UTF-16 to UTF-8 one code unit at a time, joining a high surrogate and the low one right
 * after it into one code point.
 */
#include "iconengine/utf8_text.h"

#include <cstdint>

#include "formats/windows_text.h"

namespace tesvarov::iconengine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHigh(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

}  // namespace

std::string Utf8FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
      // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      formats::AppendUtf8(
          out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (IsHigh(c) || IsLow(c)) {
      formats::AppendUtf8(out, kReplacement);
    } else {
      formats::AppendUtf8(out, c);
    }
  }
  return out;
}

}  // namespace tesvarov::iconengine
