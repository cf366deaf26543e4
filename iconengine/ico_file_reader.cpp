#include "iconengine/ico_file_reader.h"

#include "formats/byte_view.h"

namespace tesvarov::iconengine {
namespace {

bool ReadExactly(platform::File& file, void* buffer, uint32_t count) {
  uint32_t done = 0;
  return file.Read(buffer, count, &done) && done == count;
}

bool ReadWord(platform::File& file, uint16_t* value) {
  uint8_t bytes[2];
  if (!ReadExactly(file, bytes, sizeof bytes)) return false;
  *value = formats::ByteView(bytes).Le16(0).value_or(0);
  return true;
}

}  // namespace

int32_t ReadIcoHeader(platform::File& file) {
  uint16_t reserved = 0;
  uint16_t type = 0;
  uint16_t count = 0;
  if (!ReadWord(file, &reserved) || reserved != 0) return -1;
  if (!ReadWord(file, &type) || type != 1) return -1;
  if (!ReadWord(file, &count)) return -1;
  return count;
}

IconImageSetPtr ReadIcoFile(const char* path) {
  platform::FileHandle file = platform::CurrentPlatform().OpenForReading(path);
  if (!file) return nullptr;

  uint64_t fileSize = 0;
  if (!file->Size(&fileSize)) return nullptr;

  const int32_t count = ReadIcoHeader(*file);
  if (count < 0) return nullptr;
  const auto imageCount = static_cast<uint32_t>(count);

  // Every allocation below is bounded by the file: the directory must fit
  // behind the header and each image inside the file, checked before the
  // bytes are asked for, so a few lying bytes cannot ask for gigabytes.
  const uint64_t directorySize = static_cast<uint64_t>(imageCount) * kIcoDirectoryEntrySize;
  if (fileSize < kIcoHeaderSize || directorySize > fileSize - kIcoHeaderSize) return nullptr;

  IconImageSetPtr set = NewIconImageSet(imageCount);
  if (!set) return nullptr;
  StoreSourceName(set->icoFileName, path);

  formats::ByteBlock directory;
  if (!directory.Allocate(static_cast<uint32_t>(directorySize))) return nullptr;
  if (!ReadExactly(*file, directory.data(), directory.size())) return nullptr;

  const formats::ByteView entries(directory.bytes());
  for (uint32_t i = 0; i < imageCount; ++i) {
    const uint64_t entry = uint64_t{i} * kIcoDirectoryEntrySize;
    const std::optional<uint32_t> byteCountField = entries.Le32(entry + 8);
    const std::optional<uint32_t> offsetField = entries.Le32(entry + 12);
    if (!byteCountField || !offsetField) return nullptr;
    const uint32_t byteCount = *byteCountField;
    const uint32_t offset = *offsetField;
    // SetFilePointer takes the offset as a signed distance: 2^31 and above
    // cannot be reached.
    if (offset > 0x7FFFFFFFU) return nullptr;
    if (static_cast<uint64_t>(offset) + byteCount > fileSize) return nullptr;

    IconImage& image = set->images[i];
    if (!image.bits.Allocate(byteCount)) return nullptr;
    image.byteCount = byteCount;
    if (!file->SeekFromBegin(static_cast<int32_t>(offset))) return nullptr;
    if (!ReadExactly(*file, image.bits.data(), byteCount)) return nullptr;
    if (SetupIconImage(&image) == 0) return nullptr;
  }
  return set;
}

}  // namespace tesvarov::iconengine
