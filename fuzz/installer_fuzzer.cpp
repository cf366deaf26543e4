// Installer databases on any bytes, as a memory source: the bytes are
// staged in an anonymous file and read by libmsi. Whether they are an
// installer is told by their content alone; one that is not is refused
// before libmsi sees it. A database that is read gives rows whose streams
// fit in the input, and each of the first rows is read by the engine as an
// icon file or a module. A failure is one the bytes explain.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_finding.h"
#include "iconengine/icon_group_listing.h"
#include "installers/installer_icons.h"
#include "platform/source.h"

namespace {

using tesvarov::platform::FailureKind;

// Reading a row lists its groups; a few rows show every path.
constexpr size_t kRowsRead = 3;

bool SaidByTheBytes(FailureKind kind) {
  switch (kind) {
    case FailureKind::kNoIconTable:
    case FailureKind::kNoIconGroups:
    case FailureKind::kBrokenInstaller:
    case FailureKind::kTruncated:
      return true;
    default:
      return false;
  }
}

std::string CheckInstaller(std::span<const uint8_t> bytes) {
  using namespace tesvarov;
  const platform::MemorySource source(bytes, "setup.msi");
  const platform::Result<bool> installer = installers::IsInstaller(source);
  if (!installer) return "a memory source cannot be told";
  const platform::Result<std::vector<installers::InstallerIcon>> rows =
      installers::ReadInstallerIcons(source);
  if (!*installer) {
    if (rows || rows.failure().kind != FailureKind::kBadSignature) {
      return "bytes that are not an installer were read as one";
    }
    return {};
  }
  if (!rows) {
    if (SaidByTheBytes(rows.failure().kind)) return {};
    return "the installer fails for a reason that is not in its bytes";
  }
  if (rows->empty()) return "an installer was read without rows";
  for (size_t i = 0; i < rows->size(); ++i) {
    const installers::InstallerIcon& row = (*rows)[i];
    if (row.bytes.size() > bytes.size()) return "a row holds more bytes than the installer";
    if (i >= kRowsRead) continue;
    const platform::MemorySource rowSource(row.bytes.bytes(), row.rowName);
    const iconengine::IconGroupListing listing = iconengine::ListIconGroups(rowSource);
    for (const iconengine::ListedGroup& group : listing.groups) {
      if (!group.set && !group.failure) return "a row's group is neither read nor refused";
    }
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tesvarov::fuzz::ReportIfFinding(CheckInstaller(std::span<const uint8_t>(data, size)));
  return 0;
}
