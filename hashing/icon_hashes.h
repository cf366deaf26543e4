// The hashes analysts pivot on, of what the engine reads: a group's .ico
// file as the engine's writer writes it, an image's stored bytes, and the
// main icon's difference hash.
#pragma once

#include <cstdint>
#include <optional>

#include "hashing/sha256.h"
#include "iconengine/icon_image_set.h"
#include "platform/result.h"

namespace tesvarov::hashing {

// SHA-256 of the .ico file iconengine::WriteIco writes of the group, the
// bytes `tesvarov-extract` saves.
platform::Result<Sha256Digest> GroupIcoSha256(const iconengine::IconImageSet& set);

// SHA-256 of an image's bytes as the source stores them.
platform::Result<Sha256Digest> ImageSha256(const iconengine::IconImage& image);

// The group's largest image: the most pixels, then the most bits per pixel,
// the first of equals, as the triage tools pick the image they hash. None
// for a group without images.
std::optional<uint32_t> LargestImage(const iconengine::IconImageSet& set);

// The difference hash (difference_hash.h) of the image drawn; the drawing's
// failure when it cannot be drawn.
platform::Result<uint64_t> ImageDifferenceHash(const iconengine::IconImage& image);

// The same of the group's largest image: kNoImages without one.
platform::Result<uint64_t> MainIconDifferenceHash(const iconengine::IconImageSet& set);

}  // namespace tesvarov::hashing
