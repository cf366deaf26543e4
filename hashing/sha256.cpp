/*
 * Turns bytes into hexadecimal text, high nibble first, so 0xA5 becomes "a5"; empty input gives
 * empty text.
 */
#include "hashing/sha256.h"

namespace tesvarov::hashing {

std::string HexText(std::span<const uint8_t> bytes) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (uint8_t byte : bytes) {
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0xF]);
  }
  return text;
}

}  // namespace tesvarov::hashing
