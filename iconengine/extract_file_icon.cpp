#include "iconengine/extract_file_icon.h"

#include "iconengine/extraction.h"

namespace tesvarov::iconengine {

int32_t ExtractFileIcon(const char* sourcePath, int32_t mode, const char* targetPath,
                        int32_t groupNumber, ExtractionReport* report) {
  ExtractionRequest request;
  request.sourcePath = sourcePath;
  request.destination = mode == 0 ? Destination::kTargetFile : Destination::kClipboard;
  request.targetPath = targetPath;
  request.groupNumber = groupNumber;
  request.kindRule = KindRule::kByName;
  return Extract(request, report);
}

}  // namespace tesvarov::iconengine
