// The Icon table and the ARPPRODUCTICON property of an installer database
// as its reader gives them: libmsi (icon_table_libmsi.cpp) or msi.dll
// (icon_table_msi.cpp).
#pragma once

#include <string>
#include <vector>

#include "installers/installer_icons.h"
#include "installers/staged_database.h"
#include "platform/result.h"

namespace tesvarov::installers {

struct IconTable {
  std::string productIcon;          // ARPPRODUCTICON's value; empty when the property is not set
  std::vector<InstallerIcon> rows;  // in the table's order
};

// kNoIconTable when the database has no Icon table, kBrokenInstaller when
// the reader refuses it or a query on it, kTruncated when a row's stream
// ends before its length.
platform::Result<IconTable> ReadIconTable(const StagedDatabase& database);

}  // namespace tesvarov::installers
