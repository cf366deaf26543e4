// Icon images and .ico files built in memory, byte by byte, for tests.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/file_bytes.h"

namespace tesvarov::testing {

struct DibShape {
  int32_t width = 32;
  int32_t height = 32;  // of the XOR image; biHeight is twice this
  uint16_t bitCount = 4;
  uint16_t planes = 1;
  uint32_t clrUsed = 0;
  uint32_t sizeImage = 0;
  uint32_t headerSize = 40;
};

// A whole DIB image (header, colour table, XOR rows, AND rows) whose bytes
// after the header follow a pattern seeded by `seed`.
Bytes MakeDibImage(const DibShape& shape, uint8_t seed = 1);

// A PNG signature and an IHDR chunk, then `extra` pattern bytes; not
// decodable, but enough for the engine, which keeps PNG bytes as they are.
Bytes MakePngLikeImage(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colourType,
                       uint32_t extra = 64);

// An .ico file holding the images one after another behind the directory.
Bytes MakeIcoFile(const std::vector<Bytes>& images);

uint16_t Le16At(const Bytes& bytes, size_t offset);
uint32_t Le32At(const Bytes& bytes, size_t offset);
void PutLe16(Bytes& bytes, size_t offset, uint16_t value);
void PutLe32(Bytes& bytes, size_t offset, uint32_t value);

}  // namespace tesvarov::testing
