/*
 * Writes a PNG file: ReplacingFile hands EncodePng the sink that the image is encoded into.
 */
#include "imaging/png_writing.h"

#include "iconengine/replacing_file.h"

namespace tesvarov::imaging {

platform::Status WritePng(platform::Platform& system, const char* path, const RgbaImage& image) {
  return iconengine::ReplacingFile::WriteWhole(
      system, path, [&](platform::ByteSink& file) { return EncodePng(image, file); });
}

}  // namespace tesvarov::imaging
