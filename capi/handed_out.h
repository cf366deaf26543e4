// Buffers handed out to the caller: blocks of malloc's, released with
// tesvarov_free, and the output arguments they go through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "tesvarov/tesvarov.h"

namespace tesvarov::capi {

// A copy of the bytes in a new block (at least one byte long, so that an
// empty copy is not mistaken for a failure); null when there is no memory.
uint8_t* CopyOut(std::span<const uint8_t> bytes);

// Sets the output arguments that are given to null and 0, as a failed call
// leaves them.
void ClearOut(uint8_t** bytes, size_t* size);
void ClearOut(uint8_t** pixels, uint32_t* width, uint32_t* height);

}  // namespace tesvarov::capi
