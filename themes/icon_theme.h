// An icon group written into a freedesktop icon theme: one PNG for each
// size that PlanThemeSizes names, at FOLDER/hicolor/NxN/apps/NAME.png, where
// the desktop's icon lookup finds the nearest size it wants.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "iconengine/icon_image_set.h"
#include "platform/failure.h"
#include "platform/platform.h"
#include "platform/result.h"
#include "platform/text_encoding.h"

namespace tesvarov::themes {

struct ThemeTarget {
  platform::Platform& files;        // where the PNG files are written
  platform::TextEncoding encoding;  // how `folder` is spelled, for its folders
  std::string folder;               // holds the theme: "~/.local/share/icons"
  std::string iconName;             // IsIconName
};

struct WrittenSize {
  uint32_t size = 0;
  uint32_t image = 0;      // the image of the group it was drawn from
  bool drawnDown = false;  // from the larger native size `from`
  uint32_t from = 0;
  std::string path;
};

struct SkippedSize {
  uint32_t size = 0;
  platform::Failure failure;  // why none of that size's images can be drawn
};

struct ThemeReport {
  std::vector<WrittenSize> written;  // largest first
  std::vector<SkippedSize> skipped;
  std::string themeFolder;  // FOLDER/hicolor, whose time was set to now
};

// What a theme failed on: `path` the folder or file that could not be made
// or written, or empty when it is the group (no image of it can be drawn)
// or the name.
struct ThemeFailure {
  platform::Failure failure;
  std::string path;
};

// The theme's folders path of `folder`, made where missing; each PNG is
// written beside its target and put in its place (imaging::WritePng), so a
// desktop reading the theme meanwhile sees the old file or the new one.
// Then FOLDER/hicolor's modification time is set to now, so that a running
// desktop reads the theme again. A size none of whose images can be drawn
// is skipped (the sizes below it are drawn from the next larger one that
// can be); when no size can be drawn, the first failure. kInvalidArgument
// for a name that is not IsIconName; kNoImages for a group without an image
// that has a size.
platform::Result<ThemeReport, ThemeFailure> WriteIconTheme(const ThemeTarget& target,
                                                           const iconengine::IconImageSet& set);

}  // namespace tesvarov::themes
