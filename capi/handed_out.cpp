/*
 * Copies engine bytes, a sink's written block or a drawn image's pixels into malloc'd blocks that
 * the caller frees, then fills the output arguments and reports the status to `failure`. ClearOut
 * sets outputs the way a failed call leaves them.
 */
#include "capi/handed_out.h"

#include <cstdlib>
#include <cstring>

#include "capi/failure_status.h"

namespace tesvarov::capi {

uint8_t* CopyOut(std::span<const uint8_t> bytes) {
  // malloc(0) may return null, so asking for one byte keeps null meaning only that there was no
  // memory.
  auto* copy = static_cast<uint8_t*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
  if (copy != nullptr && !bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
  return copy;
}

tesvarov_status HandOut(std::span<const uint8_t> bytes, uint8_t** out, size_t* size,
                        tesvarov_failure* failure) {
  *out = CopyOut(bytes);
  // `*size` is not written on this path, so it keeps the 0 that callers set with ClearOut
  // beforehand.
  if (*out == nullptr) return Report(failure, TESVAROV_OUT_OF_MEMORY);
  *size = bytes.size();
  return Report(failure, TESVAROV_OK);
}

tesvarov_status HandOut(platform::MemorySink& written, uint8_t** out, size_t* size,
                        tesvarov_failure* failure) {
  size_t length = 0;
  uint8_t* block = written.Release(&length);
  // An empty sink releases no block; the span overload then makes a one-byte block, so the caller
  // still gets a non-null pointer with size 0.
  if (block == nullptr) return HandOut(std::span<const uint8_t>{}, out, size, failure);
  *out = block;
  *size = length;
  return Report(failure, TESVAROV_OK);
}

tesvarov_status HandOut(const imaging::RgbaImage& image, uint8_t** pixels, uint32_t* width,
                        uint32_t* height, tesvarov_failure* failure) {
  *pixels = CopyOut(image.pixels.span());
  if (*pixels == nullptr) return Report(failure, TESVAROV_OUT_OF_MEMORY);
  *width = image.width;
  *height = image.height;
  return Report(failure, TESVAROV_OK);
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
