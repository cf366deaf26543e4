/*
 * Reads an installer's Icon table once into an InstallerSource and gives those same rows to
 * OpenInstallerModule whenever a module is asked for. IsInstallerFile reports a failed check as
 * false.
 */
#include "resolving/installer_source.h"

#include <utility>

#include "resolving/installer_module.h"

namespace tesvarov::resolving {

platform::Result<std::unique_ptr<InstallerSource>> InstallerSource::Read(platform::Platform& system,
                                                                         std::string path) {
  platform::Result<std::vector<installers::InstallerIcon>> rows =
      installers::ReadInstallerIcons(platform::PathSource(system, path));
  // When the rows cannot be read, no source is made and the read's own failure goes back to the
  // caller.
  if (!rows) return rows.failure();
  return std::unique_ptr<InstallerSource>(
      new InstallerSource(system, std::move(path), std::move(*rows)));
}

platform::Result<platform::ModuleHandle> InstallerSource::OpenModule() const {
  return OpenInstallerModule(rows_);
}

bool IsInstallerFile(platform::Platform& system, const std::string& path) {
  const platform::Result<bool> installer =
      installers::IsInstaller(platform::PathSource(system, path));
  return installer && *installer;
}

}  // namespace tesvarov::resolving
