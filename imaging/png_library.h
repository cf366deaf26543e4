// The libspng functions that decoding and encoding PNG call on Linux, by
// address.
// Each program chooses how it has libspng: the thumbnailer, the C API's
// shared library and the tests link it (png_library_linked.cpp); the
// command line loads it at the first PNG it draws (png_library_loaded.cpp),
// so that an extraction that writes no PNG never loads libspng and zlib
// behind it. The Windows builds use the system's codec instead (WIC).
#pragma once

#include <spng.h>

#include "platform/result.h"

namespace tesvarov::imaging {

// Each function as its name in libspng and the member that holds it: one
// list, so that the table and the two ways of filling it cannot disagree.
#define TESVAROV_PNG_FUNCTIONS(X)              \
  X(spng_ctx_new, newContext)                  \
  X(spng_ctx_free, freeContext)                \
  X(spng_set_image_limits, setImageLimits)     \
  X(spng_set_chunk_limits, setChunkLimits)     \
  X(spng_set_png_buffer, setPngBuffer)         \
  X(spng_get_ihdr, getHeader)                  \
  X(spng_decoded_image_size, decodedImageSize) \
  X(spng_decode_image, decodeImage)            \
  X(spng_set_option, setOption)                \
  X(spng_set_ihdr, setHeader)                  \
  X(spng_encode_image, encodeImage)            \
  X(spng_get_png_buffer, getPngBuffer)

struct PngLibrary {
// NOLINTNEXTLINE(bugprone-macro-parentheses): the arguments are names
#define TESVAROV_PNG_MEMBER(function, member) decltype(&function) member = nullptr;
  TESVAROV_PNG_FUNCTIONS(TESVAROV_PNG_MEMBER)
#undef TESVAROV_PNG_MEMBER
};

// libspng; when it cannot be loaded, kNoPngLibrary with the step that
// failed (platform::PngCodecStep) as its detail. Loaded once, at the first
// call; every later call gives the same answer.
platform::Result<const PngLibrary*> Png();

}  // namespace tesvarov::imaging
