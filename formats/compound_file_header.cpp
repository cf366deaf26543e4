/*
 * Reads just enough of a compound file to tell whether it holds an installer database. The
 * signature check gates RootEntryOffset, which checks the header's version, sector size and byte
 * order and turns the first directory sector's number into a file offset. A directory entry read
 * at that offset goes to RootClassId, whose result IsInstallerDatabaseClass compares with one
 * fixed class. Each step gives nothing on bytes that fail its checks, so a caller stops at the
 * first.
 */
#include "formats/compound_file_header.h"

#include <algorithm>

namespace tesvarov::formats {
namespace {

constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr uint32_t kMajorVersionAt = 0x1A;
constexpr uint32_t kByteOrderAt = 0x1C;
constexpr uint32_t kSectorShiftAt = 0x1E;
constexpr uint32_t kFirstDirectorySectorAt = 0x30;
constexpr uint16_t kLittleEndian = 0xFFFE;
// Sector numbers from here on are markers (free, end of chain, ...).
constexpr uint32_t kLargestSectorNumber = 0xFFFFFFFA;

constexpr uint32_t kEntryTypeAt = 0x42;
constexpr uint32_t kEntryClassIdAt = 0x50;
constexpr uint8_t kRootStorage = 5;

constexpr ClassId kInstallerDatabase = {0x84, 0x10, 0x0C, 0x00, 0x00, 0x00, 0x00, 0x00,
                                        0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

}  // namespace

bool IsCompoundFile(ByteView header) { return header.Matches(0, kSignature); }

std::optional<uint64_t> RootEntryOffset(ByteView header) {
  if (!IsCompoundFile(header)) return std::nullopt;
  const std::optional<uint16_t> major = header.Le16(kMajorVersionAt);
  const std::optional<uint16_t> byteOrder = header.Le16(kByteOrderAt);
  const std::optional<uint16_t> sectorShift = header.Le16(kSectorShiftAt);
  const std::optional<uint32_t> directory = header.Le32(kFirstDirectorySectorAt);
  // All four fields lie inside the first 512 bytes; a shorter header gives nothing rather than
  // zeros.
  if (!major || !byteOrder || !sectorShift || !directory) return std::nullopt;
  // Version 3 files have 512-byte sectors, version 4 files 4096-byte ones.
  const bool known = (*major == 3 && *sectorShift == 9) || (*major == 4 && *sectorShift == 12);
  // A sector number above kLargestSectorNumber is a marker, not a place. The sum is widened before
  // the shift: directory 1 in a version 3 file gives (1 + 1) << 9 = 1024, and no directory value
  // can wrap.
  if (!known || *byteOrder != kLittleEndian || *directory > kLargestSectorNumber) {
    return std::nullopt;
  }
  // Sector n begins after the header's sector: at (n + 1) sectors.
  return (uint64_t{*directory} + 1) << *sectorShift;
}

std::optional<ClassId> RootClassId(ByteView entry) {
  // A short entry gives nullopt, which is unequal to kRootStorage, so a missing type byte and a
  // wrong one both give nothing.
  if (entry.U8(kEntryTypeAt) != kRootStorage) return std::nullopt;
  // All 16 bytes at 0x50 must be present; they are copied in file order, so the comparison with
  // the constant is byte for byte.
  const std::optional<ByteView> bytes = entry.Sub(kEntryClassIdAt, sizeof(ClassId));
  if (!bytes) return std::nullopt;
  ClassId classId{};
  std::copy(bytes->bytes().begin(), bytes->bytes().end(), classId.begin());
  return classId;
}

bool IsInstallerDatabaseClass(const ClassId& classId) { return classId == kInstallerDatabase; }

}  // namespace tesvarov::formats
