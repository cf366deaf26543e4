// Ctrl+C and the like, held off while files are written, so that an
// interrupted command leaves no partial file and no temporary one behind.
//
// On Linux the guard blocks SIGINT, SIGTERM and SIGHUP in the calling thread
// and in every thread it starts afterwards; a signal that arrives stays
// pending. Wait() takes it (the batch's main thread asks between progress
// updates and then lets its workers stop at their next group). When the
// guard ends, a signal taken by Wait() is raised again and a pending one is
// delivered: the process then ends by that signal as its parent expects,
// after the last write was completed or removed. On Windows Ctrl+C sets a
// flag that Wait() reports.
#pragma once

#include <chrono>

#ifndef _WIN32
#include <csignal>
#endif

namespace tesvarov::cli {

class InterruptionGuard {
 public:
  InterruptionGuard();
  InterruptionGuard(const InterruptionGuard&) = delete;
  InterruptionGuard& operator=(const InterruptionGuard&) = delete;
  ~InterruptionGuard();

  // Waits up to `timeout`; true once an interruption has come.
  bool Wait(std::chrono::milliseconds timeout);

 private:
  int taken_ = 0;  // the signal Wait() took, 0 for none
#ifndef _WIN32
  sigset_t previousMask_{};
#endif
};

}  // namespace tesvarov::cli
