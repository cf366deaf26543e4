#include "cli/chosen_group.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "cli/command_platform.h"
#include "cli/failure_messages.h"
#include "iconengine/icon_source.h"
#include "iconengine/module_icon_group_reader.h"
#include "platform/resource_names.h"
#include "platform/source.h"

namespace tesvarov::cli {
namespace {

using iconengine::ExtractionFailure;

std::string Failure(ExtractionFailure failure, const std::string& source, int32_t number,
                    int32_t groups, const std::optional<platform::Failure>& cause = {}) {
  FailureContext context;
  context.failure = failure;
  context.source = source;
  context.groupNumber = number;
  context.groupsInSource = groups;
  context.cause = cause;
  return FailureMessage(context);
}

bool SameName(const platform::ResourceName& stored, const platform::ResourceName& wanted) {
  if (stored.isInteger || wanted.isInteger) return stored == wanted;
  return std::equal(stored.text.begin(), stored.text.end(), wanted.text.begin(), wanted.text.end(),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

void ReadNamedGroup(platform::Module& module, const std::string& source,
                    const std::vector<platform::ResourceName>& names,
                    const platform::ResourceName& name, ChosenGroup* chosen) {
  const auto groups = static_cast<int32_t>(names.size());
  chosen->group = chosen->label = "group " + NameLabel(name);
  // Its place in the order, where the name is found as stored; the module
  // itself decides which group a name loads.
  const auto found = std::find_if(names.begin(), names.end(),
                                  [&name](const auto& stored) { return SameName(stored, name); });
  if (found != names.end()) {
    chosen->label +=
        " (" + std::to_string(found - names.begin() + 1) + " of " + std::to_string(groups) + ")";
  }
  platform::Result<iconengine::IconImageSetPtr> read =
      iconengine::ReadModuleIconGroup(module, source.c_str(), name);
  if (read) {
    chosen->set = std::move(*read);
  } else if (read.failure().kind == platform::FailureKind::kNoSuchResource) {
    chosen->failure = "no icon group is named " + NameLabel(name) + ", " + source + " has " +
                      Counted(groups, "icon group", "icon groups");
  } else {
    chosen->failure =
        chosen->label + " of " + source + " cannot be read" + BecauseOf(read.failure());
  }
}

}  // namespace

std::string NameLabel(const platform::ResourceName& name) {
  return name.isInteger ? "#" + std::to_string(name.id) : name.text;
}

ChosenGroup ReadChosenGroup(const std::string& source, const GroupChoice& choice) {
  ChosenGroup chosen;
  const platform::PathSource input(CommandPlatform(), source);
  iconengine::IconSource opened =
      iconengine::OpenIconSource(input, iconengine::KindRule::kByContent);
  if (opened.failure != ExtractionFailure::kNone) {
    chosen.failure = Failure(opened.failure, source, choice.number, 0, opened.cause);
    return chosen;
  }
  if (opened.kind == iconengine::SourceKind::kIconFile) {
    if (choice.name) {
      chosen.failure = source + " is an icon file: its one icon group has no name";
    } else if (choice.number > 1) {
      chosen.failure = Failure(ExtractionFailure::kNoSuchGroup, source, choice.number, 1);
    } else {
      chosen.group = "group 1";
      chosen.label = "group 1 of 1";
      chosen.set = std::move(opened.iconFile);
    }
    return chosen;
  }

  platform::Result<std::vector<platform::ResourceName>> listed =
      platform::ListResourceNames(*opened.module, platform::ResourceType::kGroupIcon);
  if (!listed || listed->empty()) {
    chosen.failure = Failure(ExtractionFailure::kNoIconGroups, source, choice.number, 0,
                             listed ? std::nullopt : std::optional(listed.failure()));
    return chosen;
  }
  const std::vector<platform::ResourceName>& names = *listed;
  const auto groups = static_cast<int32_t>(names.size());
  if (choice.name) {
    ReadNamedGroup(*opened.module, source, names, *choice.name, &chosen);
    return chosen;
  }
  if (choice.number > groups) {
    chosen.failure = Failure(ExtractionFailure::kNoSuchGroup, source, choice.number, groups);
    return chosen;
  }
  chosen.group = "group " + std::to_string(choice.number);
  chosen.label = chosen.group + " of " + std::to_string(groups);
  platform::Result<iconengine::IconImageSetPtr> read = iconengine::ReadModuleIconGroup(
      *opened.module, source.c_str(), names[static_cast<size_t>(choice.number - 1)]);
  if (read) {
    chosen.set = std::move(*read);
  } else {
    chosen.failure =
        Failure(ExtractionFailure::kCannotReadGroup, source, choice.number, groups, read.failure());
  }
  return chosen;
}

}  // namespace tesvarov::cli
