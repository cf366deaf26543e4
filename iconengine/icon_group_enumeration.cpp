#include "iconengine/icon_group_enumeration.h"

namespace tesvarov::iconengine {

bool CountIconGroupsProc(const platform::ResourceName& name, void* context) {
  auto* state = static_cast<ExtractionState*>(context);
  ++state->groupCount;
  if (state->groupCount == state->wantedGroup) state->chosenGroupName = name;
  return true;
}

platform::Status CountIconGroups(platform::Module& module, int32_t wantedGroup,
                                 ExtractionState* state) {
  *state = ExtractionState{};
  state->wantedGroup = wantedGroup;
  platform::Status enumerated =
      module.EnumerateNames(platform::ResourceType::kGroupIcon, CountIconGroupsProc, state);
  if (!enumerated) state->groupCount = 0;
  return enumerated;
}

}  // namespace tesvarov::iconengine
