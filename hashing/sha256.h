// SHA-256 through the system's maintained implementation: OpenSSL's
// libcrypto on Linux, Windows' own Cryptography API: Next Generation
// (BCrypt) on Windows.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/result.h"

namespace tesvarov::hashing {

inline constexpr size_t kSha256Size = 32;
using Sha256Digest = std::array<uint8_t, kSha256Size>;

// kUnsupported, with the provider's status as the system's code on Windows,
// when the system's implementation refuses.
platform::Result<Sha256Digest> Sha256(std::span<const uint8_t> bytes);

// Lower-case hexadecimal, two digits a byte, as sha256sum writes it.
std::string HexText(std::span<const uint8_t> bytes);

}  // namespace tesvarov::hashing
