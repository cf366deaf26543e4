/*
 * Holds off stop signals for a guard's lifetime. On Linux it blocks SIGINT, SIGTERM and SIGHUP and
 * collects one with sigtimedwait; on Windows a SIGINT handler only sets a flag. The destructor
 * hands back any stop that came, so the process still ends by that signal.
 */
#include "cli/interruption.h"

#include <atomic>
#include <csignal>
#include <thread>

#ifndef _WIN32
#include <pthread.h>
#include <ctime>
#endif

namespace tesvarov::cli {

#ifndef _WIN32
namespace {

sigset_t StopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

}  // namespace

InterruptionGuard::InterruptionGuard() {
  const sigset_t stop = StopSignals();
  pthread_sigmask(SIG_BLOCK, &stop, &previousMask_);
}

InterruptionGuard::~InterruptionGuard() {
  // Raised while still blocked, it is delivered when the mask is put back.
  if (taken_ != 0) (void)raise(taken_);
  pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

bool InterruptionGuard::Wait(std::chrono::milliseconds timeout) {
  if (taken_ != 0) return true;
  const sigset_t stop = StopSignals();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
  // The remainder after whole seconds is in milliseconds, so multiplying by 1,000,000 gives
  // nanoseconds: 1500 ms becomes 1 s and 500,000,000 ns.
  const timespec wait{static_cast<time_t>(seconds.count()),
                      static_cast<long>((timeout - seconds).count() * 1000000)};
  // This returns the signal number when one was pending or arrives in time, and -1 otherwise, so
  // only a positive value is kept.
  const int signal = sigtimedwait(&stop, nullptr, &wait);
  if (signal > 0) taken_ = signal;
  return taken_ != 0;
}

#else

namespace {
std::atomic<bool> interrupted{false};
extern "C" void NoteInterruption(int) { interrupted = true; }
}  // namespace

InterruptionGuard::InterruptionGuard() { std::signal(SIGINT, NoteInterruption); }

InterruptionGuard::~InterruptionGuard() {
  // The default handling is restored first, so that the raised SIGINT ends the process instead of
  // reaching the handler again.
  std::signal(SIGINT, SIG_DFL);
  if (interrupted) std::raise(SIGINT);
}

bool InterruptionGuard::Wait(std::chrono::milliseconds timeout) {
  if (!interrupted) std::this_thread::sleep_for(timeout);
  return interrupted;
}

#endif

}  // namespace tesvarov::cli
