#include "imaging/icon_image_rendering.h"

#include "formats/png_header.h"
#include "imaging/dib_rendering.h"
#include "imaging/png_decoding.h"

namespace tesvarov::imaging {

platform::Result<RgbaImage> RenderImage(const iconengine::IconImage& image) {
  const formats::ByteView bytes = image.View();
  // Told by the bytes themselves, as Windows tells a PNG image from a DIB.
  if (formats::IsPngImage(bytes)) return DecodePng(bytes);
  return RenderDib(bytes);
}

}  // namespace tesvarov::imaging
