// An icon group's image for a size, written as a PNG file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli/failure_messages.h"
#include "iconengine/icon_image_set.h"
#include "platform/result.h"

namespace tesvarov::cli {

// Whether PNG files can be written here: kNoPngLibrary, naming the step
// that failed, when the codec cannot be loaded or started.
platform::Status PngOutputAvailable();

// Writes the group's image for `size` (the smallest at least that large,
// scaled down to fit; the largest when no size is given) to `target`, whole
// or not at all: which image was written ("its 48x48 32bpp image scaled to
// 32x32"), or the failure, about the group (`group`, as in "group 2 of
// app.exe") when no image can be drawn, about the target when it cannot be
// written.
platform::Result<std::string, CommandFailure> WriteGroupAsPng(const iconengine::IconImageSet& set,
                                                              std::optional<int32_t> size,
                                                              const std::string& group,
                                                              const std::string& target);

}  // namespace tesvarov::cli
