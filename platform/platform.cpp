#include "platform/platform.h"

#include <cstring>

namespace tesvarov::platform {

std::string AsciiLowerCaseKind(const char* path) {
  const size_t length = std::strlen(path);
  std::string kind(path + (length > 3 ? length - 3 : 0));
  for (char& c : kind) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return kind;
}

}  // namespace tesvarov::platform
