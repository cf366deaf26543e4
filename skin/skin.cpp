#include "skin/skin.h"

namespace tesvarov::skin {

int ApplyControlSkin(int32_t /*skinScheme*/) { return 0; }

}  // namespace tesvarov::skin
