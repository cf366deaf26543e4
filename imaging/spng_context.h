// A libspng context owned by its holder.
#pragma once

#include <spng.h>

#include <memory>

#include "imaging/png_library.h"

namespace tesvarov::imaging {

// Frees the context through the table that made it, so that table must outlive the holder.
struct SpngContextFree {
  const PngLibrary* png = nullptr;
  void operator()(spng_ctx* context) const { png->freeContext(context); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngContextFree>;

// A null context leaves the holder empty, and unique_ptr then never calls the deleter.
inline SpngContext NewSpngContext(const PngLibrary& png, int flags) {
  return SpngContext(png.newContext(flags), SpngContextFree{.png = &png});
}

}  // namespace tesvarov::imaging
