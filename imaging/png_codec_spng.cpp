/*
 * Success when Png() yields the libspng table, else Png()'s own failure unchanged.
 */
#include "imaging/png_codec.h"

#include "imaging/png_library.h"

namespace tesvarov::imaging {

platform::Status PngCodecAvailable() {
  const platform::Result<const PngLibrary*> png = Png();
  if (!png) return png.failure();
  return {};
}

}  // namespace tesvarov::imaging
