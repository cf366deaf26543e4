// A group as the files the engine writes: an .ico file of the whole group,
// a .bmp file of its first image, written by the engine's own writers to a
// sink (the C API's is memory, handed out to the caller).
#pragma once

#include "iconengine/icon_image_set.h"
#include "platform/byte_sink.h"
#include "platform/result.h"

namespace tesvarov::capi {

enum class GroupFile { kIco, kBmp };

// The file to `sink`, each piece of it in one write. A group without
// images has no first image: kNoImages, as when the best image is asked of
// it. Else the writer's failure (the sink's, kTooLarge, kNotWritableAsBmp).
platform::Status WriteGroupFile(GroupFile file, const iconengine::IconImageSet& set,
                                platform::ByteSink& sink);

}  // namespace tesvarov::capi
