// Windows Installer databases (.msi) as icon sources: the product's icons
// are the rows of the database's Icon table, each an icon file or a module
// kept whole in the row's Data stream. Read through libmsi on Linux and the
// system's msi.dll on Windows.
#pragma once

#include <string>
#include <vector>

#include "formats/byte_block.h"
#include "platform/result.h"
#include "platform/source.h"

namespace tesvarov::installers {

// One row of the Icon table: its name (UTF-8) and its Data stream, the bytes
// of an .ico file or of a module.
struct InstallerIcon {
  std::string rowName;
  formats::ByteBlock bytes;
};

// Whether the source holds an installer database, told by its content
// whatever its name: a compound file whose root storage is of an installer
// database's class. A failure only when the source cannot be read.
platform::Result<bool> IsInstaller(const platform::Source& source);

// The Icon table's rows: the row the ARPPRODUCTICON property names first,
// then the others in the table's order. kBadSignature for a source that is
// not an installer, kNoIconTable for an installer without an Icon table,
// kNoIconGroups for one whose table has no rows, kBrokenInstaller for one
// its reader cannot read.
platform::Result<std::vector<InstallerIcon>> ReadInstallerIcons(const platform::Source& source);

}  // namespace tesvarov::installers
