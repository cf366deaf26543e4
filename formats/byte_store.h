// Little-endian fields written into a buffer of ours: a write that would not
// fit is refused, never made past the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tesvarov::formats {

inline bool PutLe16(std::span<uint8_t> bytes, size_t offset, uint16_t value) {
  if (offset > bytes.size() || bytes.size() - offset < 2) return false;
  bytes[offset] = static_cast<uint8_t>(value);
  bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
  return true;
}

inline bool PutLe32(std::span<uint8_t> bytes, size_t offset, uint32_t value) {
  if (offset > bytes.size() || bytes.size() - offset < 4) return false;
  for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
  return true;
}

}  // namespace tesvarov::formats
