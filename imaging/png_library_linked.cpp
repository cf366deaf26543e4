#include "imaging/png_library.h"

namespace tesvarov::imaging {

const PngLibrary* Png(std::string* /*problem*/) {
  static constexpr PngLibrary kLinked = {
      .newContext = &spng_ctx_new,
      .freeContext = &spng_ctx_free,
      .setImageLimits = &spng_set_image_limits,
      .setChunkLimits = &spng_set_chunk_limits,
      .setPngBuffer = &spng_set_png_buffer,
      .getHeader = &spng_get_ihdr,
      .decodedImageSize = &spng_decoded_image_size,
      .decodeImage = &spng_decode_image,
      .setOption = &spng_set_option,
      .setHeader = &spng_set_ihdr,
      .encodeImage = &spng_encode_image,
      .getPngBuffer = &spng_get_png_buffer,
  };
  return &kLinked;
}

}  // namespace tesvarov::imaging
