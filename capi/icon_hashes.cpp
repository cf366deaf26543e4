// The hashes analysts search by: SHA-256 of a group's .ico file and of an
// image's bytes, and difference hashes of images drawn.
#include <algorithm>

#include "capi/failure_status.h"
#include "capi/source_handle.h"
#include "hashing/icon_hashes.h"
#include "tesvarov/tesvarov.h"

using tesvarov::capi::FindGroup;
using tesvarov::capi::FindImage;
using tesvarov::capi::Report;
namespace hashing = tesvarov::hashing;
namespace iconengine = tesvarov::iconengine;
namespace platform = tesvarov::platform;

namespace {

// The digest bytes are copied into `out` only on success; on a failure `out` keeps the zeros the
// callers wrote before any lookup.
tesvarov_status HandOutDigest(const platform::Result<hashing::Sha256Digest>& digest, uint8_t* out,
                              tesvarov_failure* failure) {
  if (!digest) return Report(failure, digest.failure());
  std::copy(digest->begin(), digest->end(), out);
  return Report(failure, TESVAROV_OK);
}

}  // namespace

tesvarov_status tesvarov_group_sha256(tesvarov_source* source, size_t group, uint8_t digest[32],
                                      tesvarov_failure* failure) {
  if (digest == nullptr) return Report(failure, TESVAROV_INVALID_ARGUMENT);
  // The digest is zeroed before the source or group is checked, so every failing path after the
  // null check leaves all 32 bytes at 0.
  std::fill_n(digest, hashing::kSha256Size, uint8_t{0});
  tesvarov_status status = TESVAROV_OK;
  const iconengine::IconImageSet* set = FindGroup(source, group, failure, &status);
  if (set == nullptr) return status;
  return HandOutDigest(hashing::GroupIcoSha256(*set), digest, failure);
}

tesvarov_status tesvarov_image_sha256(tesvarov_source* source, size_t group, size_t image,
                                      uint8_t digest[32], tesvarov_failure* failure) {
  if (digest == nullptr) return Report(failure, TESVAROV_INVALID_ARGUMENT);
  std::fill_n(digest, hashing::kSha256Size, uint8_t{0});
  tesvarov_status status = TESVAROV_OK;
  const iconengine::IconImage* found = FindImage(source, group, image, failure, &status);
  if (found == nullptr) return status;
  return HandOutDigest(hashing::ImageSha256(*found), digest, failure);
}

tesvarov_status tesvarov_image_dhash(tesvarov_source* source, size_t group, size_t image,
                                     uint64_t* dhash, tesvarov_failure* failure) {
  // The output is cleared while that is still possible, and only then is a null one rejected, so a
  // failed call always leaves a given `dhash` at 0.
  if (dhash != nullptr) *dhash = 0;
  if (dhash == nullptr) return Report(failure, TESVAROV_INVALID_ARGUMENT);
  tesvarov_status status = TESVAROV_OK;
  const iconengine::IconImage* found = FindImage(source, group, image, failure, &status);
  if (found == nullptr) return status;
  const platform::Result<uint64_t> hash = hashing::ImageDifferenceHash(*found);
  // A drawing or hashing failure from the engine is reported as it is, and `*dhash` stays 0.
  if (!hash) return Report(failure, hash.failure());
  *dhash = *hash;
  return Report(failure, TESVAROV_OK);
}

tesvarov_status tesvarov_main_icon_dhash(tesvarov_source* source, uint64_t* dhash, size_t* image,
                                         tesvarov_failure* failure) {
  if (dhash != nullptr) *dhash = 0;
  if (image != nullptr) *image = 0;
  if (dhash == nullptr) return Report(failure, TESVAROV_INVALID_ARGUMENT);
  tesvarov_status status = TESVAROV_OK;
  // The main icon is taken from group 0, which is the first group in the loader's order for a
  // module or the single group of an icon file.
  const iconengine::IconImageSet* set = FindGroup(source, 0, failure, &status);
  if (set == nullptr) return status;
  const std::optional<uint32_t> largest = hashing::LargestImage(*set);
  // A group with no images yields no largest index; this is reported as a no-images failure
  // instead of hashing nothing.
  if (!largest) return Report(failure, platform::FailureOf(platform::FailureKind::kNoImages));
  const platform::Result<uint64_t> hash = hashing::ImageDifferenceHash(set->images[*largest]);
  if (!hash) return Report(failure, hash.failure());
  *dhash = *hash;
  // `image` is optional and is written only after the hash succeeded, so a failed call leaves both
  // outputs at 0.
  if (image != nullptr) *image = *largest;
  return Report(failure, TESVAROV_OK);
}
