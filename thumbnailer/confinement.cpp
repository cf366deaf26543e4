#include "thumbnailer/confinement.h"

#include <seccomp.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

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

bool SetLimit(int resource, rlim_t value) {
  const rlimit limit{value, value};
  return setrlimit(resource, &limit) == 0;
}

struct SeccompRelease {
  void operator()(void* filter) const { seccomp_release(filter); }
};
using SeccompFilter = std::unique_ptr<void, SeccompRelease>;

}  // namespace

bool LimitResources() {
  bool limited = SetLimit(RLIMIT_CPU, kCpuSeconds) && SetLimit(RLIMIT_FSIZE, kOutputBytes) &&
                 SetLimit(RLIMIT_CORE, 0);
  if (!kUnderAddressSanitizer) limited = limited && SetLimit(RLIMIT_AS, kAddressSpaceBytes);
  return limited;
}

bool Confine(int inputFd, int outputFd) {
  const SeccompFilter filter(seccomp_init(SCMP_ACT_KILL_PROCESS));
  if (!filter) return false;
  void* context = filter.get();
  const auto input = static_cast<scmp_datum_t>(inputFd);
  const auto output = static_cast<scmp_datum_t>(outputFd);
  const auto stderrFd = static_cast<scmp_datum_t>(STDERR_FILENO);
  const auto exec = static_cast<scmp_datum_t>(PROT_EXEC);
  // Calls made through another architecture's entry (int 0x80, x32) end
  // the process too, instead of slipping past the rules below.
  bool ok = seccomp_attr_set(context, SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_KILL_PROCESS) == 0;
  auto allow = [&](int call) {
    ok = ok && seccomp_rule_add(context, SCMP_ACT_ALLOW, call, 0) == 0;
  };
  auto allowIf = [&](int call, scmp_arg_cmp condition) {
    ok = ok && seccomp_rule_add(context, SCMP_ACT_ALLOW, call, 1, condition) == 0;
  };
  allowIf(SCMP_SYS(read), SCMP_A0(SCMP_CMP_EQ, input));
  allowIf(SCMP_SYS(pread64), SCMP_A0(SCMP_CMP_EQ, input));
  allowIf(SCMP_SYS(write), SCMP_A0(SCMP_CMP_EQ, output));
  allowIf(SCMP_SYS(write), SCMP_A0(SCMP_CMP_EQ, stderrFd));
  allow(SCMP_SYS(brk));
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
  return ok && seccomp_load(context) == 0;
}

}  // namespace tesvarov::thumbnailer
