/*
 * Returns a test's replacement platform while one is set, and the system's otherwise. Passing
 * nullptr restores the system's.
 */
#include "platform/platform.h"

namespace tesvarov::platform {
namespace {
Platform* replacementPlatform = nullptr;
}  // namespace

Platform& CurrentPlatform() {
  return replacementPlatform != nullptr ? *replacementPlatform : SystemPlatform();
}

void SetPlatformForTesting(Platform* replacement) { replacementPlatform = replacement; }

}  // namespace tesvarov::platform
