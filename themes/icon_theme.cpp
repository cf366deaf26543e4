#include "themes/icon_theme.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "imaging/icon_image_rendering.h"
#include "imaging/png_writing.h"
#include "imaging/scaling.h"
#include "platform/folders.h"
#include "themes/icon_name.h"
#include "themes/theme_sizes.h"

namespace tesvarov::themes {
namespace {

using Written = platform::Result<ThemeReport, ThemeFailure>;

// The picture in the middle of a transparent side × side square: an image
// that is not square is never stretched.
platform::Result<imaging::RgbaImage> OnSquare(imaging::RgbaImage picture, uint32_t side) {
  if (picture.width == side && picture.height == side) return picture;
  platform::Result<imaging::RgbaImage> square = imaging::NewRgbaImage(side, side);
  if (!square) return square.failure();
  const uint32_t left = (side - picture.width) / 2;
  const uint32_t top = (side - picture.height) / 2;
  for (uint32_t y = 0; y < picture.height; ++y) {
    std::memcpy(square->Pixel(left, top + y), picture.Pixel(0, y), size_t{picture.width} * 4);
  }
  return square;
}

// Without the codec no PNG image can be drawn, and without memory nothing:
// no other image or size would fare better.
bool Fatal(const platform::Failure& failure) {
  return failure.kind == platform::FailureKind::kNoPngLibrary ||
         failure.kind == platform::FailureKind::kOutOfMemory;
}

struct Drawn {
  imaging::RgbaImage picture;  // as drawn, not yet on its square
  uint32_t size = 0;
  uint32_t image = 0;
};

// The first of the size's images that can be drawn, or the first failure.
platform::Result<Drawn> DrawNative(const iconengine::IconImageSet& set, const ThemeSize& size) {
  std::optional<platform::Failure> first;
  for (const uint32_t index : size.images) {
    platform::Result<imaging::RgbaImage> picture = imaging::RenderImage(set.images[index]);
    if (picture) {
      // Drawn larger than its directory said (a PNG's own header): fitted.
      platform::Result<imaging::RgbaImage> fitted = imaging::ScaleToFit(*picture, size.size);
      if (!fitted) return fitted.failure();
      return Drawn{std::move(*fitted), size.size, index};
    }
    if (Fatal(picture.failure())) return picture.failure();
    if (!first) first = picture.failure();
  }
  return *first;
}

}  // namespace

Written WriteIconTheme(const ThemeTarget& target, const iconengine::IconImageSet& set) {
  if (!IsIconName(target.iconName)) {
    return ThemeFailure{platform::FailureOf(platform::FailureKind::kInvalidArgument), ""};
  }
  const std::vector<ThemeSize> plan = PlanThemeSizes(set);
  if (plan.empty()) return ThemeFailure{platform::FailureOf(platform::FailureKind::kNoImages), ""};

  ThemeReport report;
  report.themeFolder = platform::JoinedPath(target.folder, "hicolor");
  std::optional<Drawn> above;  // the smallest native size drawn so far
  std::optional<platform::Failure> firstSkipped;
  for (const ThemeSize& size : plan) {
    if (size.native) {
      platform::Result<Drawn> drawn = DrawNative(set, size);
      if (!drawn) {
        if (Fatal(drawn.failure())) return ThemeFailure{drawn.failure(), ""};
        report.skipped.push_back(SkippedSize{size.size, drawn.failure()});
        if (!firstSkipped) firstSkipped = drawn.failure();
        continue;
      }
      above = std::move(*drawn);
    } else if (!above) {
      // Every native size above it failed to draw; told there already.
      continue;
    }
    platform::Result<imaging::RgbaImage> picture =
        size.native ? imaging::CopyOf(above->picture)
                    : imaging::ScaleToFit(above->picture, size.size);
    if (!picture) return ThemeFailure{picture.failure(), ""};
    platform::Result<imaging::RgbaImage> square = OnSquare(std::move(*picture), size.size);
    if (!square) return ThemeFailure{square.failure(), ""};

    const std::string sized = std::to_string(size.size) + "x" + std::to_string(size.size);
    // Each level made on its own, so that a failure names the one that failed.
    const std::string sizeFolder = platform::JoinedPath(report.themeFolder, sized);
    const std::string folder = platform::JoinedPath(sizeFolder, "apps");
    for (const std::string& level : {target.folder, report.themeFolder, sizeFolder, folder}) {
      if (level.empty()) continue;
      if (const platform::Status made = platform::MakeFolders(target.encoding, level); !made) {
        return ThemeFailure{made.failure(), level};
      }
    }
    const std::string path = platform::JoinedPath(folder, target.iconName + ".png");
    if (const platform::Status saved = imaging::WritePng(target.files, path.c_str(), *square);
        !saved) {
      return ThemeFailure{saved.failure(), path};
    }
    report.written.push_back(WrittenSize{size.size, above->image, !size.native, above->size, path});
  }
  if (report.written.empty()) return ThemeFailure{*firstSkipped, ""};
  if (const platform::Status touched = platform::TouchFolder(target.encoding, report.themeFolder);
      !touched) {
    return ThemeFailure{touched.failure(), report.themeFolder};
  }
  return report;
}

}  // namespace tesvarov::themes
