// An installer database as a source of icons: its Icon table's rows, read
// once when the source is made, stand for its module (installer_module.h).
// Its file is the database itself.
#pragma once

#include <string>
#include <vector>

#include "installers/installer_icons.h"
#include "platform/source.h"

namespace tesvarov::resolving {

class InstallerSource final : public platform::Source {
 public:
  // The installer at `path` with its rows: kNoIconTable, kNoIconGroups,
  // kBrokenInstaller or the read's failure when they cannot be had.
  static platform::Result<std::unique_ptr<InstallerSource>> Read(platform::Platform& system,
                                                                 std::string path);

  platform::Result<platform::FileHandle> OpenFile(platform::Sharing sharing) const override {
    return file_.OpenFile(sharing);
  }
  platform::Result<platform::ModuleHandle> OpenModule() const override;
  const std::string& name() const override { return file_.name(); }
  std::string LowerCaseKind() const override { return file_.LowerCaseKind(); }

  const std::vector<installers::InstallerIcon>& rows() const { return rows_; }

 private:
  InstallerSource(platform::Platform& system, std::string path,
                  std::vector<installers::InstallerIcon> rows)
      : file_(system, std::move(path)), rows_(std::move(rows)) {}

  platform::PathSource file_;
  std::vector<installers::InstallerIcon> rows_;
};

// Whether the file's first bytes are an installer database's; false for a
// file that cannot be read, which its reader then names.
bool IsInstallerFile(platform::Platform& system, const std::string& path);

}  // namespace tesvarov::resolving
