// The image of an icon to show at a size as the bytes of a PNG file: what
// DrawBestImage draws, encoded; or, where the best image is a stored PNG
// shown as it is stored, those bytes themselves.
#pragma once

#include <cstdint>
#include <vector>

#include "iconengine/icon_image_set.h"
#include "platform/byte_sink.h"
#include "platform/result.h"

namespace tesvarov::imaging {

// A stored PNG image is handed out as it is when it is drawn unscaled and
// its pixels are all there is to it: 8-bit RGBA shown as sRGB, without a
// gamma or chromaticities other than sRGB's, an ICC profile or significant
// bits, which re-encoding its pixels would leave out. It still has to draw,
// so a broken one gives way to the next best image as always. The file goes
// to `sink` in one write; DrawBestImage's and EncodePng's failures come
// before anything is written.
platform::Status WriteBestImagePng(const iconengine::IconImageSet& set, uint32_t size,
                                   platform::ByteSink& sink);

// The same file as bytes of its own, for callers that keep it.
platform::Result<std::vector<uint8_t>> BestImagePng(const iconengine::IconImageSet& set,
                                                    uint32_t size);

}  // namespace tesvarov::imaging
