/*
 * Counts a module's icon groups through an enumeration callback that carries an ExtractionState,
 * keeping the name whose ordinal is the wanted one. It also lists all names. Both paths turn a
 * module without any group resources into kNoIconGroups, so neither answers an empty success.
 */
#include "iconengine/icon_group_enumeration.h"

#include "platform/resource_names.h"

namespace tesvarov::iconengine {
namespace {

// A module without an RT_GROUP_ICON directory, or with an empty one, has no
// icons; any other failure of the enumeration is the module's own.
platform::Failure IconGroupsFailure(const platform::Failure& enumeration) {
  // The platform's system code is kept with the new kind.
  if (enumeration.kind == platform::FailureKind::kNoResources) {
    return platform::FailureOf(platform::FailureKind::kNoIconGroups, enumeration.systemCode);
  }
  return enumeration;
}

}  // namespace

bool CountIconGroupsProc(const platform::ResourceName& name, void* context) {
  auto* state = static_cast<ExtractionState*>(context);
  ++state->groupCount;
  // Example: with wantedGroup 3 the third name is kept and later names are only counted;
  // wantedGroup 0 never matches, as the count starts at 1.
  if (state->groupCount == state->wantedGroup) state->chosenGroupName = name;
  return true;
}

platform::Status CountIconGroups(platform::Module& module, int32_t wantedGroup,
                                 ExtractionState* state) {
  *state = ExtractionState{};
  state->wantedGroup = wantedGroup;
  platform::Status enumerated =
      module.EnumerateNames(platform::ResourceType::kGroupIcon, CountIconGroupsProc, state);
  if (!enumerated) {
    // The enumeration may have counted some names before failing; the count is reset so a failure
    // reports none.
    state->groupCount = 0;
    return IconGroupsFailure(enumerated.failure());
  }
  // An enumeration that succeeds without calling back still means no icons.
  if (state->groupCount == 0) return platform::FailureOf(platform::FailureKind::kNoIconGroups);
  return platform::Status::Ok();
}

platform::Result<std::vector<platform::ResourceName>> ListIconGroupNames(platform::Module& module) {
  platform::Result<std::vector<platform::ResourceName>> names =
      platform::ListResourceNames(module, platform::ResourceType::kGroupIcon);
  if (!names) return IconGroupsFailure(names.failure());
  if (names->empty()) return platform::FailureOf(platform::FailureKind::kNoIconGroups);
  return names;
}

}  // namespace tesvarov::iconengine
