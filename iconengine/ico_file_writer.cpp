#include "iconengine/ico_file_writer.h"

#include <cstring>

#include "formats/byte_store.h"
#include "iconengine/ico_file_reader.h"
#include "iconengine/replacing_file.h"

namespace tesvarov::iconengine {
namespace {

platform::Status WriteWord(platform::ByteSink& sink, uint16_t value) {
  uint8_t bytes[2];
  formats::PutLe16(bytes, 0, value);
  return sink.Write(bytes);
}

// Offsets are 32-bit and the count 16-bit: a set whose images do not fit
// one .ico file is refused.
platform::Status CheckFitsOneFile(const IconImageSet& set) {
  uint64_t total = kIcoHeaderSize + static_cast<uint64_t>(kIcoDirectoryEntrySize) * set.imageCount;
  for (uint32_t i = 0; i < set.imageCount; ++i) total += set.images[i].byteCount;
  if (total > 0xFFFFFFFFU || set.imageCount > 0xFFFFU) {
    return platform::FailureOf(platform::FailureKind::kTooLarge);
  }
  return {};
}

void FillDirectoryEntry(const IconImage& image, uint32_t offset,
                        std::span<uint8_t, kIcoDirectoryEntrySize> entry) {
  entry[0] = static_cast<uint8_t>(image.width);
  entry[1] = static_cast<uint8_t>(image.height);
  entry[3] = 0;
  if (image.isPng) {
    // A PNG image has no planes or palette of its own to report.
    entry[2] = 0;
    formats::PutLe16(entry, 4, 1);
    formats::PutLe16(entry, 6, static_cast<uint16_t>(image.bitsPerPixel));
  } else {
    const uint32_t bits = static_cast<uint32_t>(image.header.biPlanes) * image.header.biBitCount;
    entry[2] = static_cast<uint8_t>(bits < 8 ? 1U << bits : 0U);
    formats::PutLe16(entry, 4, image.header.biPlanes);
    formats::PutLe16(entry, 6, image.header.biBitCount);
  }
  formats::PutLe32(entry, 8, image.byteCount);
  formats::PutLe32(entry, 12, offset);
}

// Writes the image with biSizeImage as 0, the one byte range of a DIB that
// the writer changes, from a copy: the set itself is never changed. PNG
// images and images too short to hold the field are written byte for byte.
platform::Status WriteImageBytes(platform::ByteSink& sink, const IconImage& image,
                                 formats::ByteBlock& scratch) {
  const std::span<const uint8_t> bytes = image.bits.bytes().first(image.byteCount);
  const bool clearsSizeImage = !image.isPng && image.byteCount >= formats::kBiSizeImageOffset + 4;
  if (!clearsSizeImage) return sink.Write(bytes);
  if (scratch.size() < image.byteCount && !scratch.Allocate(image.byteCount)) {
    return platform::FailureOf(platform::FailureKind::kOutOfMemory);
  }
  const std::span<uint8_t> copy = scratch.bytes().first(image.byteCount);
  std::memcpy(copy.data(), bytes.data(), bytes.size());
  formats::PutLe32(copy, formats::kBiSizeImageOffset, 0);
  return sink.Write(copy);
}

}  // namespace

platform::Status WriteIcoHeader(platform::ByteSink& sink, uint32_t imageCount) {
  for (const uint16_t word : {uint16_t{0}, uint16_t{1}, static_cast<uint16_t>(imageCount)}) {
    if (const platform::Status written = WriteWord(sink, word); !written) return written;
  }
  return {};
}

uint32_t IcoImageOffset(const IconImageSet& set, uint32_t index) {
  uint32_t offset = kIcoHeaderSize + kIcoDirectoryEntrySize * set.imageCount;
  for (uint32_t i = 0; i < index; ++i) offset += set.images[i].byteCount;
  return offset;
}

platform::Status WriteIco(const IconImageSet& set, platform::ByteSink& sink) {
  if (const platform::Status fits = CheckFitsOneFile(set); !fits) return fits;
  if (const platform::Status header = WriteIcoHeader(sink, set.imageCount); !header) return header;
  // The running offset is IcoImageOffset of each image, without summing
  // the images before it again for every entry.
  uint32_t offset = IcoImageOffset(set, 0);
  for (uint32_t i = 0; i < set.imageCount; ++i) {
    uint8_t entry[kIcoDirectoryEntrySize] = {};
    FillDirectoryEntry(set.images[i], offset, entry);
    offset += set.images[i].byteCount;
    if (const platform::Status written = sink.Write(entry); !written) return written;
  }
  formats::ByteBlock scratch;
  for (uint32_t i = 0; i < set.imageCount; ++i) {
    if (const platform::Status written = WriteImageBytes(sink, set.images[i], scratch); !written) {
      return written;
    }
  }
  return {};
}

platform::Status WriteIcoFile(platform::Platform& system, const IconImageSet& set,
                              const char* targetPath) {
  // Checked before the temporary file is made, so that a refused set
  // touches nothing.
  if (const platform::Status fits = CheckFitsOneFile(set); !fits) return fits;
  return ReplacingFile::WriteWhole(system, targetPath,
                                   [&](platform::ByteSink& file) { return WriteIco(set, file); });
}

}  // namespace tesvarov::iconengine
