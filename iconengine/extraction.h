// The typed core of an extraction: one icon of a source to one destination.
// ExtractFileIcon is the command's entry over it.
#pragma once

#include <cstdint>

#include "iconengine/extraction_report.h"
#include "iconengine/icon_source.h"
#include "platform/platform.h"
#include "platform/source.h"

namespace tesvarov::iconengine {

enum class Destination {
  kTargetFile,  // the target's kind picks .ico or .bmp
  kClipboard,   // the first image, as CF_DIB
};

struct ExtractionRequest {
  Destination destination = Destination::kClipboard;
  const char* targetPath = "";  // for kTargetFile
  int32_t groupNumber = 1;      // 1-based; below 1 means 1
  KindRule kindRule = KindRule::kByName;
};

// Reads the chosen icon of `source` (the groupNumber-th icon group in the
// loader's order; an icon file is one group) and hands it to the
// destination: a target file on `output`, or its clipboard. The source is
// opened once. Answers the number of icon groups that the source holds, or
// 0 when it holds none or fewer than groupNumber; a failed read or write
// leaves that number as it is and says so in the report.
int32_t Extract(const platform::Source& source, platform::Platform& output,
                const ExtractionRequest& request, ExtractionReport* report);

}  // namespace tesvarov::iconengine
