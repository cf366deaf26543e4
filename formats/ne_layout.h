// The parts of a 16-bit NE module that lead to its resources: the header
// and its resource table. Little-endian byte offsets, each from the start
// of the structure it names.
#pragma once

#include <cstdint>
#include <string_view>

namespace tesvarov::formats {

// The NE header, where e_lfanew points.
inline constexpr std::string_view kNeSignature = "NE";
inline constexpr uint32_t kNeHeaderSize = 0x40;
// 16-bit offsets from the NE header of the resource table and of the
// resident-name table, which follows the resource table.
inline constexpr uint32_t kNeResourceTableOffset = 0x24;
inline constexpr uint32_t kNeResidentNamesOffset = 0x26;

// The resource table: a 16-bit alignment shift, then the TYPEINFO records,
// ended by a type of 0; the names follow as length-prefixed bytes.
inline constexpr uint32_t kNeAlignmentShiftOffset = 0;
inline constexpr uint32_t kNeTypeInfosOffset = 2;
inline constexpr uint32_t kNeTypeIdSize = 2;

// TYPEINFO: type, count, 4 reserved bytes; `count` NAMEINFO records follow.
inline constexpr uint32_t kNeTypeInfoSize = 8;
inline constexpr uint32_t kNeTypeIdOffset = 0;
inline constexpr uint32_t kNeTypeCountOffset = 2;

// NAMEINFO: offset and length in alignment units, flags, identifier, 4
// reserved bytes.
inline constexpr uint32_t kNeNameInfoSize = 12;
inline constexpr uint32_t kNeNameOffsetOffset = 0;
inline constexpr uint32_t kNeNameLengthOffset = 2;
inline constexpr uint32_t kNeNameFlagsOffset = 4;
inline constexpr uint32_t kNeNameIdOffset = 6;

// Types and identifiers with this bit are integers; without it they are
// offsets of length-prefixed names in the resource table.
inline constexpr uint16_t kNeIntegerBit = 0x8000;

}  // namespace tesvarov::formats
