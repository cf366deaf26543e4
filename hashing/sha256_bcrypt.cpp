// clang-format off
#include <windows.h>
#include <bcrypt.h>
// clang-format on

#include "hashing/sha256.h"
#include "platform/win32/unique_handle.h"

namespace tesvarov::hashing {
namespace {

// Wrap the release calls in one-argument functions, so that the owners below release each handle
// on every return.
NTSTATUS WINAPI CloseProvider(BCRYPT_ALG_HANDLE provider) {
  return BCryptCloseAlgorithmProvider(provider, 0);
}
NTSTATUS WINAPI DestroyHash(BCRYPT_HASH_HANDLE hash) { return BCryptDestroyHash(hash); }
using UniqueProvider =
    platform::win32::UniqueHandle<platform::win32::ReleasedBy<BCRYPT_ALG_HANDLE, &CloseProvider>>;
using UniqueHash =
    platform::win32::UniqueHandle<platform::win32::ReleasedBy<BCRYPT_HASH_HANDLE, &DestroyHash>>;

// Success and informational NTSTATUS values are non-negative; errors have the high bit set.
bool Succeeded(NTSTATUS status) { return status >= 0; }

platform::Failure RefusedBy(NTSTATUS status) {
  // The NTSTATUS bits are kept as the failure's code.
  return platform::FailureOf(platform::FailureKind::kUnsupported, static_cast<uint32_t>(status));
}

}  // namespace

platform::Result<Sha256Digest> Sha256(std::span<const uint8_t> bytes) {
  BCRYPT_ALG_HANDLE opened = nullptr;
  if (const NTSTATUS status =
          BCryptOpenAlgorithmProvider(&opened, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
      !Succeeded(status)) {
    return RefusedBy(status);
  }
  // From here on the provider is closed on every return.
  const UniqueProvider provider(opened);
  Sha256Digest digest{};
  BCRYPT_HASH_HANDLE created = nullptr;
  if (const NTSTATUS status = BCryptCreateHash(provider.Get(), &created, nullptr, 0, nullptr, 0, 0);
      !Succeeded(status)) {
    return RefusedBy(status);
  }
  // Declared after the provider, so the hash is destroyed first.
  const UniqueHash hash(created);
  // BCryptHashData takes a mutable pointer to the input, which it only
  // reads, and at most a ULONG of bytes at a time.
  NTSTATUS status = 0;
  std::span<const uint8_t> rest = bytes;
  while (Succeeded(status) && !rest.empty()) {
    // Pieces of at most 0x40000000 bytes each fit in a ULONG.
    const ULONG piece = rest.size() > 0x40000000u ? 0x40000000u : static_cast<ULONG>(rest.size());
    status = BCryptHashData(hash.Get(), const_cast<PUCHAR>(rest.data()), piece, 0);
    rest = rest.subspan(piece);
  }
  // The hash is finished only when every piece went in; any failing status becomes kUnsupported
  // with its code.
  if (Succeeded(status)) status = BCryptFinishHash(hash.Get(), digest.data(), kSha256Size, 0);
  if (!Succeeded(status)) return RefusedBy(status);
  return digest;
}

}  // namespace tesvarov::hashing
