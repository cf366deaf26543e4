/*
 * Converts Windows text encodings to UTF-8 and checks whether bytes already are valid UTF-8. Both
 * converters emit each code point through AppendUtf8: UTF-16LE pairs surrogates and replaces lone
 * ones with U+FFFD, and Windows-1252 takes 0x80 to 0x9F from a table.
 */
#include "formats/windows_text.h"

#include <array>

namespace tesvarov::formats {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// Windows-1252's 0x80..0x9F; the five bytes it leaves undefined map to the
// C1 controls of the same value, as MultiByteToWideChar maps them.
constexpr std::array<uint16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

// Picks the length from the code point's range. For example, U+20AC gives E2 82 AC: 0xE0|2, then
// 0x80|0x02, then 0x80|0x2C.
void AppendUtf8(std::string& text, uint32_t codePoint) {
  if (codePoint < 0x80) {
    text += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    text += static_cast<char>(0xC0 | (codePoint >> 6));
    text += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    text += static_cast<char>(0xE0 | (codePoint >> 12));
    text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (codePoint >> 18));
    text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

std::string Utf8OfUtf16Le(ByteView bytes, uint64_t units) {
  std::string text;
  // Reserves one byte per unit as a lower bound, since ASCII text needs exactly that.
  text.reserve(static_cast<size_t>(units));
  for (uint64_t i = 0; i < units; ++i) {
    const std::optional<uint16_t> unit = bytes.Le16(i * 2);
    // Stops at the end of the buffer and keeps what was converted before it.
    if (!unit) break;
    // A high surrogate pairs only with a following low one. For example, D83D DE00 gives 0x10000 +
    // (0x3D<<10) + 0x200 = U+1F600, and the low unit is consumed.
    if (*unit >= 0xD800 && *unit < 0xDC00 && i + 1 < units) {
      const std::optional<uint16_t> low = bytes.Le16((i + 1) * 2);
      if (low && *low >= 0xDC00 && *low < 0xE000) {
        AppendUtf8(text, 0x10000 + ((static_cast<uint32_t>(*unit) - 0xD800) << 10) +
                             (static_cast<uint32_t>(*low) - 0xDC00));
        ++i;
        continue;
      }
    }
    const bool surrogate = *unit >= 0xD800 && *unit < 0xE000;
    // A high surrogate not followed by a low one, and any stray low surrogate, each become U+FFFD.
    AppendUtf8(text, surrogate ? kReplacement : *unit);
  }
  return text;
}

std::string Utf8OfWindows1252(ByteView bytes) {
  std::string text;
  text.reserve(static_cast<size_t>(bytes.size()));
  for (const uint8_t byte : bytes.bytes()) {
    if (byte >= 0x80 && byte < 0xA0) {
      AppendUtf8(text, kHighControls[byte - 0x80]);
    } else {
      AppendUtf8(text, byte);
    }
  }
  return text;
}

bool IsUtf8(ByteView bytes) {
  const std::span<const uint8_t> all = bytes.bytes();
  size_t i = 0;
  while (i < all.size()) {
    const uint8_t lead = all[i];
    size_t length = 0;
    uint32_t codePoint = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // Leads C0 and C1 are rejected outright, since they could only encode overlong two-byte forms;
    // this is why the overlong check below skips length 2.
    if (lead >= 0xC2 && lead < 0xE0) {
      length = 2;
      codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      length = 3;
      codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead < 0xF5) {
      length = 4;
      codePoint = lead & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the buffer is invalid.
    if (all.size() - i < length) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((all[i + k] & 0xC0) != 0x80) return false;
      codePoint = (codePoint << 6) | (all[i + k] & 0x3F);
    }
    const bool overlong =
        (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    // Leads up to F4 can still encode values past U+10FFFF, for example F4 90 80 80, so the upper
    // bound is checked after decoding.
    if (overlong || (codePoint >= 0xD800 && codePoint < 0xE000) || codePoint > 0x10FFFF) {
      return false;
    }
    i += length;
  }
  return true;
}

}  // namespace tesvarov::formats
