#include "resolving/case_folding.h"

#include <cstdint>

namespace tesvarov::resolving {
namespace {

// One code point from `text` at `*at`, which moves past it; a byte that
// does not begin a whole character stands for itself, marked above the
// code points.
uint32_t NextCharacter(std::string_view text, size_t* at) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(*at);
  size_t length = 1;
  uint32_t value = lead;
  if (lead >= 0xC2 && lead < 0xE0) {
    length = 2;
    value = lead & 0x1FU;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    length = 3;
    value = lead & 0x0FU;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    length = 4;
    value = lead & 0x07U;
  }
  if (length > 1) {
    if (text.size() - *at < length) length = 0;
    for (size_t k = 1; k < length; ++k) {
      if ((byte(*at + k) & 0xC0) != 0x80) {
        length = 0;
        break;
      }
      value = (value << 6) | (byte(*at + k) & 0x3FU);
    }
    if (length == 0) {
      ++*at;
      return 0x110000U + lead;
    }
  } else if (lead >= 0x80) {
    ++*at;
    return 0x110000U + lead;
  }
  *at += length;
  return value;
}

uint32_t Upper(uint32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  // Latin Extended-A pairs (upper even, lower odd), but for the runs
  // that pair odd with even.
  if (c >= 0x100 && c <= 0x137 && (c & 1) != 0) return c - 1;
  if (c >= 0x139 && c <= 0x148 && (c & 1) == 0) return c - 1;
  if (c >= 0x14A && c <= 0x177 && (c & 1) != 0) return c - 1;
  if (c >= 0x179 && c <= 0x17E && (c & 1) == 0) return c - 1;
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

}  // namespace

bool SameNameWithoutCase(std::string_view a, std::string_view b) {
  size_t i = 0;
  size_t k = 0;
  while (i < a.size() && k < b.size()) {
    if (Upper(NextCharacter(a, &i)) != Upper(NextCharacter(b, &k))) return false;
  }
  return i == a.size() && k == b.size();
}

}  // namespace tesvarov::resolving
