#include "capi/handed_out.h"

#include <cstdlib>
#include <cstring>

namespace tesvarov::capi {

uint8_t* CopyOut(std::span<const uint8_t> bytes) {
  auto* copy = static_cast<uint8_t*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
  if (copy != nullptr && !bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
  return copy;
}

void ClearOut(uint8_t** bytes, size_t* size) {
  if (bytes != nullptr) *bytes = nullptr;
  if (size != nullptr) *size = 0;
}

void ClearOut(uint8_t** pixels, uint32_t* width, uint32_t* height) {
  if (pixels != nullptr) *pixels = nullptr;
  if (width != nullptr) *width = 0;
  if (height != nullptr) *height = 0;
}

}  // namespace tesvarov::capi
