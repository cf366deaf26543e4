// The parts of a PE32 or PE32+ module that lead to its resources: the
// signature and COFF file header, the optional header's magic and data
// directories, the section table, and the resource directory tree
// (IMAGE_RESOURCE_DIRECTORY and its entries). Little-endian byte offsets,
// each from the start of the structure it names.
#pragma once

#include <cstdint>
#include <string_view>

namespace tesvarov::formats {

// "PE\0\0", where e_lfanew points; the COFF file header follows it.
inline constexpr std::string_view kPeSignature{"PE\0\0", 4};
inline constexpr uint32_t kPeSignatureSize = 4;

// IMAGE_FILE_HEADER.
inline constexpr uint32_t kCoffHeaderSize = 20;
inline constexpr uint32_t kCoffNumberOfSectionsOffset = 2;
inline constexpr uint32_t kCoffSizeOfOptionalHeaderOffset = 16;

// The optional header follows the COFF header; its magic says which of the
// two layouts it has.
inline constexpr uint32_t kOptionalHeaderOffset = kPeSignatureSize + kCoffHeaderSize;
inline constexpr uint32_t kOptionalMagicOffset = 0;
inline constexpr uint16_t kPe32Magic = 0x10B;
inline constexpr uint16_t kPe32PlusMagic = 0x20B;

// NumberOfRvaAndSizes, which the data directories follow: 8 bytes each,
// VirtualAddress then Size.
inline constexpr uint32_t kPe32NumberOfRvaAndSizesOffset = 92;
inline constexpr uint32_t kPe32PlusNumberOfRvaAndSizesOffset = 108;
inline constexpr uint32_t kNumberOfRvaAndSizesSize = 4;
inline constexpr uint32_t kDataDirectoryEntrySize = 8;
inline constexpr uint32_t kDataDirectoryAddressOffset = 0;
inline constexpr uint32_t kDataDirectorySizeOffset = 4;
// IMAGE_DIRECTORY_ENTRY_RESOURCE, the third.
inline constexpr uint32_t kResourceDataDirectoryIndex = 2;

// For a known magic only.
constexpr uint32_t NumberOfRvaAndSizesOffset(uint16_t magic) {
  return magic == kPe32Magic ? kPe32NumberOfRvaAndSizesOffset : kPe32PlusNumberOfRvaAndSizesOffset;
}
constexpr uint32_t DataDirectoryOffset(uint16_t magic, uint32_t index) {
  return NumberOfRvaAndSizesOffset(magic) + kNumberOfRvaAndSizesSize +
         index * kDataDirectoryEntrySize;
}
// The optional header as far as the resource data directory of PE32+, the
// longer of the two layouts.
inline constexpr uint32_t kOptionalHeaderThroughResources =
    DataDirectoryOffset(kPe32PlusMagic, kResourceDataDirectoryIndex) + kDataDirectoryEntrySize;

// IMAGE_SECTION_HEADER: the section table follows the optional header.
inline constexpr uint32_t kSectionHeaderSize = 40;
inline constexpr uint32_t kSectionNameOffset = 0;
inline constexpr uint32_t kSectionNameSize = 8;
inline constexpr uint32_t kSectionVirtualSizeOffset = 8;
inline constexpr uint32_t kSectionVirtualAddressOffset = 12;
inline constexpr uint32_t kSectionSizeOfRawDataOffset = 16;
inline constexpr uint32_t kSectionPointerToRawDataOffset = 20;

// IMAGE_RESOURCE_DIRECTORY: a header of 16 bytes whose last two fields
// count the entries behind it, those with text names first.
inline constexpr uint32_t kResourceDirectorySize = 16;
inline constexpr uint32_t kResourceNamedEntriesOffset = 12;
inline constexpr uint32_t kResourceIdEntriesOffset = 14;

// IMAGE_RESOURCE_DIRECTORY_ENTRY: the name, whose high bit makes the rest
// an offset of a name string, else it is the identifier; then the target,
// whose high bit makes the rest an offset of a subdirectory, else of a data
// entry. Offsets are from the start of the resource directory.
inline constexpr uint32_t kResourceEntrySize = 8;
inline constexpr uint32_t kResourceEntryNameOffset = 0;
inline constexpr uint32_t kResourceEntryTargetOffset = 4;
inline constexpr uint32_t kResourceEntryHighBit = 0x80000000U;

// IMAGE_RESOURCE_DIR_STRING_U: a 16-bit length in UTF-16 units, then the
// units.
inline constexpr uint32_t kResourceNameLengthSize = 2;
inline constexpr uint32_t kResourceNameUnitSize = 2;

// IMAGE_RESOURCE_DATA_ENTRY: the resource's RVA and size.
inline constexpr uint32_t kResourceDataEntrySize = 16;
inline constexpr uint32_t kResourceDataAddressOffset = 0;
inline constexpr uint32_t kResourceDataSizeOffset = 4;

}  // namespace tesvarov::formats
