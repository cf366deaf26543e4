// A source of icons, opened once for a whole command: an .ico file, which is
// one icon, or a module opened as data, whose icon groups are its icons.
#pragma once

#include <string>

#include "iconengine/extraction_report.h"
#include "iconengine/icon_image_set.h"
#include "platform/platform.h"

namespace tesvarov::iconengine {

enum class SourceKind { kIconFile, kModule, kOther };

// How a source's kind is told: by the last three characters of its path
// ("ico"; "exe", "dll" or "icl"), as the program does, or by its first
// bytes (an ICO header; MZ with a PE or NE header behind it), whatever the
// name, as the command-line tools do.
enum class KindRule { kByName, kByContent };

SourceKind SourceKindByName(const char* path);
// kOther also when the file cannot be read.
SourceKind SourceKindByContent(const char* path);

struct IconSource {
  SourceKind kind = SourceKind::kOther;
  IconImageSetPtr iconFile;       // the one icon of an icon file, once read
  platform::ModuleHandle module;  // a module, open until the source is released
  ExtractionFailure failure = ExtractionFailure::kNone;
  std::string systemReason;
};

// Opens the source as `rule` tells its kind: reads an icon file whole, or
// opens a module as data. On failure the source says why (and, when the
// file does not open at all, the system's words).
IconSource OpenIconSource(const char* path, KindRule rule);

}  // namespace tesvarov::iconengine
