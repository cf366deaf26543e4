// The DOS header (IMAGE_DOS_HEADER) with which PE and NE modules begin: the
// magic "MZ", and the file offset of the newer header behind it, whose own
// signature ("PE\0\0" or "NE") tells the module's format.
#pragma once

#include <cstdint>
#include <string_view>

namespace tesvarov::formats {

inline constexpr uint32_t kDosHeaderSize = 0x40;

// e_magic, at the start of the header.
inline constexpr uint32_t kDosMagicOffset = 0;
inline constexpr std::string_view kDosMagic = "MZ";

// e_lfanew: 32 bits, the file offset of the PE or NE header.
inline constexpr uint32_t kNewHeaderOffsetAt = 0x3C;

}  // namespace tesvarov::formats
