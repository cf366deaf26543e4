#include "imaging/png_writing.h"

#include <span>

#include "iconengine/replacing_file.h"

namespace tesvarov::imaging {

platform::Status WritePng(platform::Platform& system, const char* path, const RgbaImage& image) {
  const platform::Result<std::vector<uint8_t>> png = EncodePng(image);
  if (!png) return png.failure();
  iconengine::ReplacingFile file(system);
  if (platform::Status begun = file.Begin(path); !begun) return begun;
  if (platform::Status written = file.Write(std::span<const uint8_t>(*png)); !written) {
    return written;
  }
  return file.Commit();
}

}  // namespace tesvarov::imaging
