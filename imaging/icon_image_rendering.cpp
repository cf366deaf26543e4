#include "imaging/icon_image_rendering.h"

#include "iconengine/png_image.h"
#include "imaging/dib_rendering.h"
#include "imaging/png_decoding.h"

namespace tesvarov::imaging {

RenderedImage RenderImage(const iconengine::IconImage& image) {
  RenderedImage rendered;
  const formats::ByteView bytes = image.View();
  // Told by the bytes themselves, as Windows tells a PNG image from a DIB.
  if (iconengine::IsPngImage(bytes)) {
    rendered.failure = DecodePng(bytes, &rendered.image);
  } else {
    rendered.failure = RenderDib(bytes, &rendered.image);
  }
  if (rendered.failure != RenderFailure::kNone) rendered.image = RgbaImage{};
  return rendered;
}

}  // namespace tesvarov::imaging
