/*
 * Sets resource limits and installs a seccomp filter that confines a worker to reading its input,
 * writing its output and stderr, managing memory and exiting. LimitResources makes a plain series
 * of setrlimit calls and stops at the first refusal. Confine builds the filter in a libseccomp
 * context owned by a unique_ptr, so the context is released on every return path. A rule is added
 * only while every earlier step succeeded, and the filter is loaded only when all of them did.
 */
#include "thumbnailer/confinement.h"

#include <seccomp.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

namespace tesvarov::thumbnailer {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

constexpr rlim_t kAddressSpaceBytes = rlim_t{1} << 30;
constexpr rlim_t kCpuSeconds = 10;
constexpr rlim_t kOutputBytes = rlim_t{64} << 20;

platform::Status SetLimit(int resource, rlim_t value) {
  // Soft and hard limits are set equal, so an unprivileged process cannot raise them again.
  const rlimit limit{value, value};
  if (setrlimit(resource, &limit) != 0) {
    return platform::FailureOf(platform::FailureKind::kUnsupported, static_cast<uint32_t>(errno));
  }
  return platform::Status::Ok();
}

// libseccomp answers a negative errno.
platform::Status SeccompStatus(int answer) {
  if (answer >= 0) return platform::Status::Ok();
  return platform::FailureOf(platform::FailureKind::kUnsupported, static_cast<uint32_t>(-answer));
}

struct SeccompRelease {
  void operator()(void* filter) const { seccomp_release(filter); }
};
using SeccompFilter = std::unique_ptr<void, SeccompRelease>;

}  // namespace

platform::Status LimitResources() {
  for (const auto& [resource, value] :
       {std::pair{RLIMIT_CPU, kCpuSeconds}, std::pair{RLIMIT_FSIZE, kOutputBytes},
        std::pair{RLIMIT_CORE, rlim_t{0}}}) {
    if (platform::Status set = SetLimit(resource, value); !set) return set;
  }
  // The address-space limit comes last and is skipped under AddressSanitizer, whose reservations
  // would go beyond it.
  if (kUnderAddressSanitizer) return platform::Status::Ok();
  return SetLimit(RLIMIT_AS, kAddressSpaceBytes);
}

platform::Status Confine(int inputFd, int outputFd) {
  // For any call not allowed below, the default action ends the whole process, not just the
  // calling thread.
  const SeccompFilter filter(seccomp_init(SCMP_ACT_KILL_PROCESS));
  if (!filter) return platform::FailureOf(platform::FailureKind::kOutOfMemory);
  void* context = filter.get();
  const auto input = static_cast<scmp_datum_t>(inputFd);
  const auto output = static_cast<scmp_datum_t>(outputFd);
  const auto stderrFd = static_cast<scmp_datum_t>(STDERR_FILENO);
  const auto exec = static_cast<scmp_datum_t>(PROT_EXEC);
  // Calls made through another architecture's entry (int 0x80, x32) end
  // the process too, instead of slipping past the rules below.
  platform::Status added =
      SeccompStatus(seccomp_attr_set(context, SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_KILL_PROCESS));
  // After the first failure these helpers do nothing, so `added` keeps that first failure.
  auto allow = [&](int call) {
    if (added) added = SeccompStatus(seccomp_rule_add(context, SCMP_ACT_ALLOW, call, 0));
  };
  auto allowIf = [&](int call, scmp_arg_cmp condition) {
    if (added) added = SeccompStatus(seccomp_rule_add(context, SCMP_ACT_ALLOW, call, 1, condition));
  };
  allowIf(SCMP_SYS(read), SCMP_A0(SCMP_CMP_EQ, input));
  allowIf(SCMP_SYS(pread64), SCMP_A0(SCMP_CMP_EQ, input));
  allowIf(SCMP_SYS(write), SCMP_A0(SCMP_CMP_EQ, output));
  allowIf(SCMP_SYS(write), SCMP_A0(SCMP_CMP_EQ, stderrFd));
  allow(SCMP_SYS(brk));
  // A masked compare with mask PROT_EXEC and value 0 matches only when the protection argument
  // lacks PROT_EXEC, so no mapping can be made executable.
  allowIf(SCMP_SYS(mmap), SCMP_A2(SCMP_CMP_MASKED_EQ, exec, 0));
  allowIf(SCMP_SYS(mprotect), SCMP_A2(SCMP_CMP_MASKED_EQ, exec, 0));
  allow(SCMP_SYS(mremap));
  allow(SCMP_SYS(munmap));
  allow(SCMP_SYS(madvise));
  allow(SCMP_SYS(futex));
  allow(SCMP_SYS(exit));
  allow(SCMP_SYS(exit_group));
  // AddressSanitizer's runtime takes its signal stack down when the worker exits.
  if (kUnderAddressSanitizer) allow(SCMP_SYS(sigaltstack));
  // If any rule failed, nothing is loaded, and the process returns the error with no filter in
  // force rather than with part of one.
  if (!added) return added;
  return SeccompStatus(seccomp_load(context));
}

}  // namespace tesvarov::thumbnailer
