#include <cstdlib>

#include "platform/environment.h"

namespace tesvarov::platform {

std::optional<std::string> EnvironmentVariable(const char* name) {
  // Nothing in this program sets variables, so reading them from several
  // threads is safe.
  const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe)
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace tesvarov::platform
