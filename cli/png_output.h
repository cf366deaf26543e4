// An icon group's image for a size, written as a PNG file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "iconengine/icon_image_set.h"
#include "platform/failure.h"

namespace tesvarov::cli {

// Why PNG files cannot be written (libspng cannot be loaded, WIC cannot be
// started), naming the codec; empty when they can.
std::string PngOutputProblem();

// Writes the group's image for `size` (the smallest at least that large,
// scaled down to fit; the largest when no size is given) to `target`, whole
// or not at all: true with `written` saying which image ("its 48x48 32bpp
// image scaled to 32x32"), else false with a one-line `problem` that names
// the group as `group` does ("group 2 of app.exe"); `writeFailure`, when
// given, then holds the system's failure where the file could not be written.
bool WriteGroupAsPng(const iconengine::IconImageSet& set, std::optional<int32_t> size,
                     const std::string& group, const std::string& target, std::string* written,
                     std::string* problem,
                     std::optional<platform::Failure>* writeFailure = nullptr);

}  // namespace tesvarov::cli
