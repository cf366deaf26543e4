// The engine's one command: reads one icon of a source (.ico file or module)
// and writes it to an .ico or .bmp file or puts its first image on the
// clipboard; answers the number of icon groups that the source holds.
#pragma once

#include <cstdint>

#include "iconengine/extraction_report.h"
#include "platform/platform.h"

namespace tesvarov::iconengine {

// mode: 0 writes to targetPath (its kind picks .ico or .bmp), 1 (and any
// value but 0) fills the clipboard. groupNumber below 1 means 1. The source's
// kind is told by its name.
int32_t ExtractFileIcon(const char* sourcePath, int32_t mode = 1, const char* targetPath = "",
                        int32_t groupNumber = 1, ExtractionReport* report = nullptr);

// The same on the files, modules and clipboard of `system`; the command
// above is this on SystemPlatform().
int32_t ExtractFileIcon(platform::Platform& system, const char* sourcePath, int32_t mode = 1,
                        const char* targetPath = "", int32_t groupNumber = 1,
                        ExtractionReport* report = nullptr);

}  // namespace tesvarov::iconengine
