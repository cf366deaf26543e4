/*
 * Reads an .ico file whole into a new image set: the header gives the image count, the directory
 * gives each image's byte count and offset, and each image's bytes are read and passed to
 * SetupIconImage. Every size is checked against the file's size before memory is allocated for it.
 * The file is opened without sharing for the whole read, and every early return frees what was
 * allocated so far through its owner.
 */
#include "iconengine/ico_file_reader.h"

#include "formats/byte_view.h"

namespace tesvarov::iconengine {
namespace {

using platform::FailureKind;
using platform::FailureOf;

constexpr uint64_t kReservedAt = 0;
constexpr uint64_t kTypeAt = 2;
constexpr uint64_t kCountAt = 4;
constexpr uint16_t kIconType = 1;
constexpr uint64_t kEntryByteCountAt = 8;
constexpr uint64_t kEntryOffsetAt = 12;

}  // namespace

platform::Result<uint32_t> ReadIcoHeader(platform::File& file) {
  uint8_t bytes[kIcoHeaderSize];
  if (const platform::Status read = platform::ReadExactlyAt(file, 0, bytes); !read) {
    return read.failure();
  }
  const formats::ByteView header(bytes);
  // A word that cannot be read compares unequal to 0 or 1, so it fails as kBadSignature.
  if (header.Le16(kReservedAt) != 0 || header.Le16(kTypeAt) != kIconType) {
    return FailureOf(FailureKind::kBadSignature);
  }
  return uint32_t{header.Le16(kCountAt).value_or(0)};
}

platform::Result<IconImageSetPtr> ReadIcoFile(const platform::Source& source) {
  platform::Result<platform::FileHandle> opened = source.OpenFile(platform::Sharing::kExclusive);
  if (!opened) return opened.failure();
  platform::File& file = **opened;

  const platform::Result<uint64_t> fileSize = file.Size();
  if (!fileSize) return fileSize.failure();

  const platform::Result<uint32_t> count = ReadIcoHeader(file);
  if (!count) return count.failure();
  const uint32_t imageCount = *count;

  // Every allocation below is bounded by the file: the directory must fit
  // behind the header and each image inside the file, checked before the
  // bytes are asked for, so a few lying bytes cannot ask for gigabytes.
  const uint64_t directorySize = uint64_t{imageCount} * kIcoDirectoryEntrySize;
  // The subtraction cannot wrap, since the header read above already needed 6 bytes. Example: 3
  // images need 48 directory bytes; a 50-byte file has only 44 behind its header, so kTruncated.
  if (directorySize > *fileSize - kIcoHeaderSize) return FailureOf(FailureKind::kTruncated);

  platform::Result<IconImageSetPtr> made = NewIconImageSet(imageCount);
  if (!made) return made.failure();
  IconImageSetPtr set = std::move(*made);
  // Names longer than the field are cut to fit.
  StoreSourceName(set->icoFileName, source.name().c_str());

  formats::ByteBlock directory;
  if (!directory.Allocate(static_cast<uint32_t>(directorySize))) {
    return FailureOf(FailureKind::kOutOfMemory);
  }
  if (const platform::Status read =
          platform::ReadExactlyAt(file, kIcoHeaderSize, directory.bytes());
      !read) {
    return read.failure();
  }

  const formats::ByteView entries(directory.bytes());
  for (uint32_t i = 0; i < imageCount; ++i) {
    const uint64_t entry = uint64_t{i} * kIcoDirectoryEntrySize;
    const uint32_t byteCount = entries.Le32(entry + kEntryByteCountAt).value_or(0);
    const uint64_t offset = entries.Le32(entry + kEntryOffsetAt).value_or(0);
    // The offset is 64-bit, so the sum cannot wrap. Example: offset 100 with 40 bytes in a
    // 120-byte file ends at 140, so kTruncated.
    if (offset + byteCount > *fileSize) return FailureOf(FailureKind::kTruncated);

    IconImage& image = set->images[i];
    if (!image.bits.Allocate(byteCount)) return FailureOf(FailureKind::kOutOfMemory);
    image.byteCount = byteCount;
    if (const platform::Status read = platform::ReadExactlyAt(file, offset, image.bits.bytes());
        !read) {
      return read.failure();
    }
    // Run only after the image's bytes are in place, since every derived field is read from them.
    SetupIconImage(image);
  }
  return set;
}

}  // namespace tesvarov::iconengine
