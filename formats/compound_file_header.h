// Compound files (OLE structured storage), the container of Windows
// Installer databases: the header's signature and sector size, and the root
// storage's directory entry, whose class identifier says what the storage
// holds.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "formats/byte_view.h"

namespace tesvarov::formats {

// The header's length; a file's first sector follows it (at the sector size).
inline constexpr uint32_t kCompoundFileHeaderSize = 512;
// One directory entry's length.
inline constexpr uint32_t kCompoundDirectoryEntrySize = 128;

using ClassId = std::array<uint8_t, 16>;  // a CLSID as the file stores it

// D0 CF 11 E0 A1 B1 1A E1 at the start.
bool IsCompoundFile(ByteView header);

// Where the root storage's directory entry begins: the first entry of the
// first directory sector. Nothing when the header (its first 512 bytes) has
// a byte order, a version or a sector size that no compound file has, or
// names no directory sector.
std::optional<uint64_t> RootEntryOffset(ByteView header);

// The class identifier of a root storage entry; nothing when the entry is
// cut short or is not a root storage.
std::optional<ClassId> RootClassId(ByteView entry);

// {000C1084-0000-0000-C000-000000000046}: an installer database (.msi, and
// merge modules). Patches and transforms have classes of their own.
bool IsInstallerDatabaseClass(const ClassId& classId);

}  // namespace tesvarov::formats
