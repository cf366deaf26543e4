// Icon DIBs built field by field for the imaging tests.
#pragma once

#include <cstdint>
#include <vector>

namespace tesvarov::testing {

struct DibFields {
  int32_t width = 2;
  int32_t height = 2;  // the picture's rows; biHeight is twice this
  uint16_t bitCount = 32;
  uint32_t compression = 0;
  uint32_t clrUsed = 0;
  uint32_t headerSize = 40;
  std::vector<uint32_t> colorTable = {};  // 0x00RRGGBB entries, written as RGBQUADs
  std::vector<uint8_t> xorRows = {};      // stored bytes, bottom row first
  std::vector<uint8_t> andRows = {};
};

inline void PutLe32(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline std::vector<uint8_t> DibBytes(const DibFields& fields) {
  std::vector<uint8_t> bytes;
  PutLe32(bytes, fields.headerSize);
  PutLe32(bytes, static_cast<uint32_t>(fields.width));
  PutLe32(bytes, static_cast<uint32_t>(fields.height) * 2);
  bytes.push_back(1);
  bytes.push_back(0);
  bytes.push_back(static_cast<uint8_t>(fields.bitCount));
  bytes.push_back(static_cast<uint8_t>(fields.bitCount >> 8));
  PutLe32(bytes, fields.compression);
  for (int i = 0; i < 3; ++i) PutLe32(bytes, 0);
  PutLe32(bytes, fields.clrUsed);
  PutLe32(bytes, 0);
  bytes.resize(fields.headerSize, 0);
  for (const uint32_t color : fields.colorTable) PutLe32(bytes, color);
  bytes.insert(bytes.end(), fields.xorRows.begin(), fields.xorRows.end());
  bytes.insert(bytes.end(), fields.andRows.begin(), fields.andRows.end());
  return bytes;
}

}  // namespace tesvarov::testing
