/*
 * Turns ExtractFileIcon's arguments into an ExtractionRequest and runs Extract on the source at
 * the given path. The first overload supplies the system platform.
 */
#include "iconengine/extract_file_icon.h"

#include "iconengine/extraction.h"
#include "platform/source.h"

namespace tesvarov::iconengine {

int32_t ExtractFileIcon(const char* sourcePath, int32_t mode, const char* targetPath,
                        int32_t groupNumber, ExtractionReport* report) {
  return ExtractFileIcon(platform::SystemPlatform(), sourcePath, mode, targetPath, groupNumber,
                         report);
}

int32_t ExtractFileIcon(platform::Platform& system, const char* sourcePath, int32_t mode,
                        const char* targetPath, int32_t groupNumber, ExtractionReport* report) {
  // A null source path becomes an empty one.
  const platform::PathSource source(system, sourcePath != nullptr ? sourcePath : "");
  ExtractionRequest request;
  // Mode 0 writes the target file; any other mode puts the image on the clipboard.
  request.destination = mode == 0 ? Destination::kTargetFile : Destination::kClipboard;
  request.targetPath = targetPath;
  request.groupNumber = groupNumber;
  request.kindRule = KindRule::kByName;
  return Extract(source, system, request, report);
}

}  // namespace tesvarov::iconengine
