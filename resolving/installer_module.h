// An installer's Icon table presented as a module opened as data, so that
// the engine reads its rows as it reads any module's icon groups. Each row
// gives RT_GROUP_ICON groups with text names: an icon file's row one group
// named by the row, a module's row its groups in the module's order, the
// first named by the row and the others "ROW,1", "ROW,2", ... Their images
// are RT_ICON resources numbered from 1 across all rows.
#pragma once

#include <span>

#include "installers/installer_icons.h"
#include "platform/platform.h"
#include "platform/result.h"

namespace tesvarov::resolving {

// The rows' bytes must outlive the module. A row that holds neither an icon
// file nor a module that opens still gives its group, whose reading fails
// with the row's own cause.
platform::Result<platform::ModuleHandle> OpenInstallerModule(
    std::span<const installers::InstallerIcon> rows);

}  // namespace tesvarov::resolving
