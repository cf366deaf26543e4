// The libspng functions that decoding and writing PNG call, by address.
// Each program chooses how it has libspng: the thumbnailer and the tests
// link it (png_library_linked.cpp); the command line loads it at the first
// PNG it draws (png_library_loaded.cpp), so that an extraction that writes
// no PNG never loads libspng and zlib behind it.
#pragma once

#include <spng.h>

#include <string>

namespace tesvarov::imaging {

struct PngLibrary {
  decltype(&spng_ctx_new) newContext = nullptr;
  decltype(&spng_ctx_free) freeContext = nullptr;
  decltype(&spng_set_image_limits) setImageLimits = nullptr;
  decltype(&spng_set_chunk_limits) setChunkLimits = nullptr;
  decltype(&spng_set_png_buffer) setPngBuffer = nullptr;
  decltype(&spng_get_ihdr) getHeader = nullptr;
  decltype(&spng_decoded_image_size) decodedImageSize = nullptr;
  decltype(&spng_decode_image) decodeImage = nullptr;
  decltype(&spng_set_option) setOption = nullptr;
  decltype(&spng_set_ihdr) setHeader = nullptr;
  decltype(&spng_encode_image) encodeImage = nullptr;
  decltype(&spng_get_png_buffer) getPngBuffer = nullptr;
};

// libspng, or null when it cannot be loaded; `problem` then says why.
const PngLibrary* Png(std::string* problem = nullptr);

}  // namespace tesvarov::imaging
