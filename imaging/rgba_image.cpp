#include "imaging/rgba_image.h"

namespace tesvarov::imaging {

RgbaImage NewRgbaImage(uint32_t width, uint32_t height) {
  RgbaImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
  return image;
}

}  // namespace tesvarov::imaging
