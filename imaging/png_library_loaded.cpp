#include <memory>
#include <new>

#include "imaging/png_library.h"
#include "platform/posix/shared_library.h"

namespace tesvarov::imaging {
namespace {

constexpr const char* kLibraryName = "libspng.so.0";

struct LoadedPng {
  platform::posix::SharedLibrary library{kLibraryName};
  PngLibrary functions;
};

}  // namespace

const PngLibrary* Png(std::string* problem) {
  // Loaded at the first call and kept for the process.
  static const std::unique_ptr<LoadedPng> loaded(new (std::nothrow) LoadedPng);
  if (!loaded) {
    if (problem != nullptr) *problem = "no memory";
    return nullptr;
  }
  static const bool resolved = [] {
    platform::posix::SharedLibrary& library = loaded->library;
    PngLibrary& png = loaded->functions;
    return library.loaded() && library.Resolve("spng_ctx_new", &png.newContext) &&
           library.Resolve("spng_ctx_free", &png.freeContext) &&
           library.Resolve("spng_set_image_limits", &png.setImageLimits) &&
           library.Resolve("spng_set_chunk_limits", &png.setChunkLimits) &&
           library.Resolve("spng_set_png_buffer", &png.setPngBuffer) &&
           library.Resolve("spng_get_ihdr", &png.getHeader) &&
           library.Resolve("spng_decoded_image_size", &png.decodedImageSize) &&
           library.Resolve("spng_decode_image", &png.decodeImage) &&
           library.Resolve("spng_set_option", &png.setOption) &&
           library.Resolve("spng_set_ihdr", &png.setHeader) &&
           library.Resolve("spng_encode_image", &png.encodeImage) &&
           library.Resolve("spng_get_png_buffer", &png.getPngBuffer);
  }();
  if (!resolved) {
    if (problem != nullptr) *problem = loaded->library.problem();
    return nullptr;
  }
  return &loaded->functions;
}

}  // namespace tesvarov::imaging
