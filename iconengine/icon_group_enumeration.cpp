#include "iconengine/icon_group_enumeration.h"

namespace tesvarov::iconengine {

bool CountIconGroupsProc(const platform::ResourceName& /*name*/, void* /*context*/) {
  return true;
}

void CountIconGroups(platform::Module& /*module*/, int32_t wantedGroup, ExtractionState* state) {
  *state = ExtractionState{};
  state->wantedGroup = wantedGroup;
}

}  // namespace tesvarov::iconengine
