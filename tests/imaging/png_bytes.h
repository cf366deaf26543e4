// PNG files built chunk by chunk for the imaging tests, in any colour type
// and depth the encoders here never write; the pixels are deflated as
// stored blocks, so every byte of a row is the test's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tesvarov::testing {

struct PngFields {
  uint32_t width = 2;
  uint32_t height = 1;
  uint8_t bitDepth = 8;
  uint8_t colourType = 6;
  std::vector<uint8_t> rows = {};  // each row's bytes, without the filter byte
  std::vector<uint8_t> palette = {};
  std::vector<uint8_t> transparency = {};  // tRNS, written when not empty
  uint32_t gamma = 0;                      // gAMA, written when not 0
};

inline void PutBe32(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    bytes.push_back(static_cast<uint8_t>(value >> shift));
}

inline uint32_t PngCrc(const std::vector<uint8_t>& bytes, size_t from) {
  uint32_t crc = 0xFFFFFFFFU;
  for (size_t i = from; i < bytes.size(); ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
  }
  return ~crc;
}

inline void PutChunk(std::vector<uint8_t>& png, const char* type,
                     const std::vector<uint8_t>& data) {
  PutBe32(png, static_cast<uint32_t>(data.size()));
  const size_t typeAt = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  const std::vector<uint8_t> covered(png.begin() + static_cast<std::ptrdiff_t>(typeAt), png.end());
  PutBe32(png, PngCrc(covered, 0));
}

// zlib around one stored block (raw data below 64 KiB).
inline std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> z = {0x78, 0x01, 0x01};
  const auto length = static_cast<uint16_t>(raw.size());
  z.push_back(static_cast<uint8_t>(length));
  z.push_back(static_cast<uint8_t>(length >> 8));
  z.push_back(static_cast<uint8_t>(~length));
  z.push_back(static_cast<uint8_t>(static_cast<uint16_t>(~length) >> 8));
  z.insert(z.end(), raw.begin(), raw.end());
  uint32_t a = 1;
  uint32_t b = 0;
  for (const uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBe32(z, (b << 16) | a);
  return z;
}

inline std::vector<uint8_t> PngBytes(const PngFields& fields) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBe32(header, fields.width);
  PutBe32(header, fields.height);
  header.insert(header.end(), {fields.bitDepth, fields.colourType, 0, 0, 0});
  PutChunk(png, "IHDR", header);
  if (fields.gamma != 0) {
    std::vector<uint8_t> gamma;
    PutBe32(gamma, fields.gamma);
    PutChunk(png, "gAMA", gamma);
  }
  if (!fields.palette.empty()) PutChunk(png, "PLTE", fields.palette);
  if (!fields.transparency.empty()) PutChunk(png, "tRNS", fields.transparency);
  const size_t rowBytes = fields.rows.size() / fields.height;
  std::vector<uint8_t> raw;
  for (size_t row = 0; row < fields.height; ++row) {
    raw.push_back(0);  // filter: none
    const auto start = fields.rows.begin() + static_cast<std::ptrdiff_t>(row * rowBytes);
    raw.insert(raw.end(), start, start + static_cast<std::ptrdiff_t>(rowBytes));
  }
  PutChunk(png, "IDAT", StoredZlib(raw));
  PutChunk(png, "IEND", {});
  return png;
}

}  // namespace tesvarov::testing
