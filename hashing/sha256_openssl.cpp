/*
 * Computes SHA-256 in a single EVP_Digest call. A failure, or a digest length other than 32,
 * becomes kUnsupported without a code.
 */
#include <openssl/evp.h>

#include "hashing/sha256.h"

namespace tesvarov::hashing {

platform::Result<Sha256Digest> Sha256(std::span<const uint8_t> bytes) {
  Sha256Digest digest{};
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1 ||
      size != kSha256Size) {
    return platform::FailureOf(platform::FailureKind::kUnsupported);
  }
  return digest;
}

}  // namespace tesvarov::hashing
