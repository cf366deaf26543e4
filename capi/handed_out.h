// Buffers handed out to the caller: blocks of malloc's, released with
// tesvarov_free, and the output arguments they go through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "imaging/rgba_image.h"
#include "platform/memory_sink.h"
#include "tesvarov/tesvarov.h"

namespace tesvarov::capi {

// A copy of the bytes in a new block (at least one byte long, so that an
// empty copy is not mistaken for a failure); null when there is no memory.
uint8_t* CopyOut(std::span<const uint8_t> bytes);

// A copy of the bytes through the output arguments, and TESVAROV_OK; or
// TESVAROV_OUT_OF_MEMORY with them left cleared. Reported to `failure`.
tesvarov_status HandOut(std::span<const uint8_t> bytes, uint8_t** out, size_t* size,
                        tesvarov_failure* failure);

// What was written to the sink, its own block handed over without a copy
// (a block of one byte when nothing was written), and TESVAROV_OK; or
// TESVAROV_OUT_OF_MEMORY with the arguments left cleared. The sink is then
// empty.
tesvarov_status HandOut(platform::MemorySink& written, uint8_t** out, size_t* size,
                        tesvarov_failure* failure);

// The same for the pixels of a drawn image and its sides.
tesvarov_status HandOut(const imaging::RgbaImage& image, uint8_t** pixels, uint32_t* width,
                        uint32_t* height, tesvarov_failure* failure);

// Sets the output arguments that are given to null and 0, as a failed call
// leaves them.
void ClearOut(uint8_t** bytes, size_t* size);
void ClearOut(uint8_t** pixels, uint32_t* width, uint32_t* height);

}  // namespace tesvarov::capi
