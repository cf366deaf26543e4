// What the thumbnailer's worker may still do once it has its files open.
//
// Resource limits bound a hostile input's cost beyond the image caps:
// address space 1 GiB (not under AddressSanitizer, which reserves far more),
// 10 s of CPU, 64 MiB of written output, no core files.
//
// The seccomp filter then allows only: read and pread64 on the input,
// write on the output and on stderr, memory management (brk, mmap and
// mprotect without PROT_EXEC, mremap, munmap, madvise), futex, and exiting.
// Any other system call (open, openat, execve, fork, clone, socket, connect,
// ptrace, ...), or one made through another architecture's entry, ends the
// process at once with SIGSYS. Under AddressSanitizer sigaltstack is allowed
// too, which its runtime calls on exit.
#pragma once

#include "platform/result.h"

namespace tesvarov::thumbnailer {

// The system's refusal (kUnsupported with its errno) when a limit cannot
// be set.
platform::Status LimitResources();

// The same, with nothing in force, when the filter cannot be installed.
platform::Status Confine(int inputFd, int outputFd);

}  // namespace tesvarov::thumbnailer
