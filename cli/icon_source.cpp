/*
 * Opens a file as an icon source, choosing by its lowercased extension between an .ico file, which
 * is read whole at once, and a module, whose group-icon resource names are gathered up front.
 * After a successful OpenIconSource, GroupCount, GroupLabel and ReadGroup all work from those
 * gathered names, so a module's groups are read one at a time and only when asked for. When a
 * reader refuses the file, WhyUnreadable tries a plain open to tell a file that cannot be opened
 * from one whose content is wrong.
 */
#include "cli/icon_source.h"

#include <utility>

#include "iconengine/ico_file_reader.h"
#include "iconengine/module_icon_group_reader.h"
#include "platform/platform.h"

namespace tesvarov::cli {
namespace {

using iconengine::ExtractionFailure;

// Enumeration callback: appends each name to the vector passed as context, and returns true every
// time.
bool CollectName(const platform::ResourceName& name, void* context) {
  static_cast<std::vector<platform::ResourceName>*>(context)->push_back(name);
  return true;
}

// A source that its reader refused: does it open at all?
ExtractionFailure WhyUnreadable(const std::string& path, ExtractionFailure ifItOpens,
                                std::string* reason) {
  platform::Platform& system = platform::CurrentPlatform();
  // If this plain open succeeds, the reader objected to the content, so the caller's failure
  // stands; otherwise the system's error text is taken right after the failed open.
  if (system.OpenForReading(path.c_str())) return ifItOpens;
  *reason = system.LastErrorText();
  return ExtractionFailure::kCannotOpenSource;
}

}  // namespace

int32_t IconSource::GroupCount() const {
  return isModule ? static_cast<int32_t>(groupNames.size()) : 1;
}

std::string IconSource::GroupLabel(int32_t index) const {
  if (!isModule) return "-";
  // There is no bounds check here: index must be below GroupCount().
  const platform::ResourceName& name = groupNames[static_cast<size_t>(index)];
  if (!name.isInteger) return name.text;
  std::string label = "#";
  label += std::to_string(name.id);
  return label;
}

iconengine::IconImageSetPtr IconSource::ReadGroup(int32_t index) {
  // An .ico file has a single group, so the index is ignored.
  if (!isModule) return std::move(iconFileSet);
  return iconengine::ReadModuleIconGroup(path.c_str(), &groupNames[static_cast<size_t>(index)]);
}

bool OpenIconSource(const std::string& path, IconSource* source, ExtractionFailure* failure,
                    std::string* reason) {
  *source = IconSource{};
  source->path = path;
  platform::Platform& system = platform::CurrentPlatform();
  const std::string kind = system.LowerCaseKind(path.c_str());
  if (kind == "ico") {
    source->iconFileSet = iconengine::ReadIcoFile(path.c_str());
    if (source->iconFileSet) return true;
    *failure = WhyUnreadable(path, ExtractionFailure::kNotAnIconFile, reason);
    return false;
  }
  if (kind != "exe" && kind != "dll" && kind != "icl") {
    *failure = ExtractionFailure::kUnknownSourceKind;
    return false;
  }
  // The source is marked as a module before the module is opened, so a failed module open still
  // leaves it marked as one.
  source->isModule = true;
  platform::ModuleHandle module = system.OpenModuleAsData(path.c_str());
  if (!module) {
    *failure = WhyUnreadable(path, ExtractionFailure::kNotAModule, reason);
    return false;
  }
  // A failed enumeration and a module with no group icons end the same way, as kNoIconGroups.
  if (!module->EnumerateNames(platform::ResourceType::kGroupIcon, CollectName,
                              &source->groupNames) ||
      source->groupNames.empty()) {
    *failure = ExtractionFailure::kNoIconGroups;
    return false;
  }
  return true;
}

}  // namespace tesvarov::cli
