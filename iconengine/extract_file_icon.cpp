#include "iconengine/extract_file_icon.h"

namespace tesvarov::iconengine {

int32_t ExtractFileIcon(const char* /*sourcePath*/, int32_t /*mode*/, const char* /*targetPath*/,
                        int32_t /*groupNumber*/, ExtractionReport* report) {
  if (report != nullptr) *report = ExtractionReport{};
  return 0;
}

}  // namespace tesvarov::iconengine
