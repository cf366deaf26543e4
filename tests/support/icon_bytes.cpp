/*
 * Builds icon images and .ico files in memory, with little-endian readers and writers for the
 * tests to inspect them. MakeDibImage sizes a DIB from its shape, fills everything after the
 * header with a seeded pattern, then writes the header fields over the front. MakeIcoFile reads
 * each image's width and biHeight back out of its first bytes with Le32At to fill the directory.
 * Every read and write goes through vector::at, so an offset past the end throws
 * std::out_of_range.
 */
#include "tests/support/icon_bytes.h"

namespace tesvarov::testing {

// Low byte first: bytes 0x34, 0x12 at the offset give 0x1234.
uint16_t Le16At(const Bytes& bytes, size_t offset) {
  return static_cast<uint16_t>(bytes.at(offset) | (bytes.at(offset + 1) << 8));
}

uint32_t Le32At(const Bytes& bytes, size_t offset) {
  // The 16-bit half at the offset is the low half.
  return static_cast<uint32_t>(Le16At(bytes, offset)) |
         (static_cast<uint32_t>(Le16At(bytes, offset + 2)) << 16);
}

void PutLe16(Bytes& bytes, size_t offset, uint16_t value) {
  bytes.at(offset) = static_cast<uint8_t>(value);
  bytes.at(offset + 1) = static_cast<uint8_t>(value >> 8);
}

void PutLe32(Bytes& bytes, size_t offset, uint32_t value) {
  PutLe16(bytes, offset, static_cast<uint16_t>(value));
  PutLe16(bytes, offset + 2, static_cast<uint16_t>(value >> 16));
}

Bytes MakeDibImage(const DibShape& shape, uint8_t seed) {
  // Bits per pixel count every plane: 4 bits on 2 planes gives 8.
  const uint32_t bits = static_cast<uint32_t>(shape.bitCount) * shape.planes;
  uint32_t colours = shape.clrUsed != 0    ? shape.clrUsed
                     : shape.bitCount == 1 ? 2
                     : shape.bitCount == 4 ? 16
                     : shape.bitCount == 8 ? 256
                                           : 0;
  // Colour count and palette size keep only their low 16 bits, so clrUsed 0x10000 gives no palette
  // bytes at all.
  colours &= 0xFFFF;
  const uint32_t palette = (colours * 4) & 0xFFFF;
  const auto width = static_cast<uint32_t>(shape.width);
  const auto height = static_cast<uint32_t>(shape.height);
  // Rows pad to whole 32-bit words: 32 pixels at 4 bits is 128 bits, (128 + 31) >> 3 = 19, masked
  // down to 16 bytes; the AND row for width 32 is (63 >> 3) & ~3 = 4.
  const uint32_t xorLine = ((bits * width + 31) >> 3) & ~3U;
  const uint32_t andLine = ((width + 31) >> 3) & ~3U;
  // With the default shape: 40 + 64 + 16 * 32 + 4 * 32 = 744 bytes.
  Bytes image(shape.headerSize + palette + xorLine * height + andLine * height);
  for (size_t i = shape.headerSize; i < image.size(); ++i) {
    // The pattern depends on the seed and on the absolute index: seed 1 at index 40 gives (31 +
    // 280) mod 256 = 55.
    image[i] = static_cast<uint8_t>(static_cast<size_t>(seed) * 31 + i * 7);
  }
  // Written after the pattern, over the front; with a 40-byte header the fields left out here stay
  // zero, since the pattern starts after headerSize.
  PutLe32(image, 0, shape.headerSize);
  PutLe32(image, 4, static_cast<uint32_t>(shape.width));
  // biHeight covers the XOR and AND images, hence twice the shape's height.
  PutLe32(image, 8, static_cast<uint32_t>(shape.height * 2));
  PutLe16(image, 12, shape.planes);
  PutLe16(image, 14, shape.bitCount);
  PutLe32(image, 20, shape.sizeImage);
  PutLe32(image, 32, shape.clrUsed);
  return image;
}

Bytes MakePngLikeImage(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colourType,
                       uint32_t extra) {
  Bytes image = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (uint32_t value : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8)
      image.push_back(static_cast<uint8_t>(value >> shift));
  }
  image.insert(image.end(), {bitDepth, colourType, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0xDD});
  for (uint32_t i = 0; i < extra; ++i) image.push_back(static_cast<uint8_t>(i * 13 + 5));
  return image;
}

Bytes MakeIcoFile(const std::vector<Bytes>& images) {
  // A 6-byte header, then 16 bytes per entry; the colour count, reserved and bit-count fields stay
  // zero.
  Bytes file(6 + 16 * images.size());
  PutLe16(file, 2, 1);
  PutLe16(file, 4, static_cast<uint16_t>(images.size()));
  // Images start right after the directory: with two images, at 38.
  uint32_t offset = static_cast<uint32_t>(file.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const size_t entry = 6 + 16 * i;
    // Read as if the image were a DIB: the low byte of biWidth, so 256 is stored as 0, and
    // biHeight halved back to the XOR height.
    file[entry] = static_cast<uint8_t>(Le32At(images[i], 4));
    file[entry + 1] = static_cast<uint8_t>(Le32At(images[i], 8) / 2);
    PutLe16(file, entry + 4, 1);
    PutLe32(file, entry + 8, static_cast<uint32_t>(images[i].size()));
    PutLe32(file, entry + 12, offset);
    offset += static_cast<uint32_t>(images[i].size());
  }
  for (const Bytes& image : images) file.insert(file.end(), image.begin(), image.end());
  return file;
}

}  // namespace tesvarov::testing
