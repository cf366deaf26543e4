// A source of icons, opened once for a whole command: an .ico file, which is
// one icon, or a module opened as data, whose icon groups are its icons.
#pragma once

#include <optional>

#include "iconengine/icon_image_set.h"
#include "platform/platform.h"
#include "platform/source.h"

namespace tesvarov::iconengine {

enum class SourceKind { kIconFile, kModule, kOther };

// How a source's kind is told: by the last three characters of its name
// ("ico"; "exe", "dll" or "icl"), as the program does, or by its first
// bytes (an ICO header; MZ with a PE or NE header behind it), whatever the
// name, as the command-line tools do.
enum class KindRule { kByName, kByContent };

SourceKind SourceKindByName(const platform::Source& source);
// kOther for bytes of neither kind; a failure when the file does not open
// or a read fails.
platform::Result<SourceKind> SourceKindByContent(const platform::Source& source);

struct IconSource {
  SourceKind kind = SourceKind::kOther;
  IconImageSetPtr iconFile;       // the one icon of an icon file, once read
  platform::ModuleHandle module;  // a module, open until the source is released
  // Why it is neither, as the failed open or read made it: the system's
  // refusal, what the bytes say, or kNotAnIconSource.
  std::optional<platform::Failure> failure;
};

// Opens the source as `rule` tells its kind: reads an icon file whole, or
// opens a module as data. On failure the source says why; its kind is then
// the one its name or first bytes gave.
IconSource OpenIconSource(const platform::Source& source, KindRule rule);

}  // namespace tesvarov::iconengine
