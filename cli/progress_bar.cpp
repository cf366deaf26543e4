#include "cli/progress_bar.h"

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <io.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace tesvarov::cli {
namespace {

constexpr int kBarWidth = 24;

bool StderrIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(STDERR_FILENO) != 0;
#endif
}

int TerminalColumns() {
#ifndef _WIN32
  winsize size{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
#endif
  const char* columns = std::getenv("COLUMNS");
  const int given = columns != nullptr ? std::atoi(columns) : 0;
  return given > 0 ? given : 80;
}

}  // namespace

std::string ProgressLine(int64_t done, int64_t total, double seconds, const std::string& current,
                         int columns) {
  const int64_t filled = total > 0 ? done * kBarWidth / total : kBarWidth;
  std::string line = "[" + std::string(static_cast<size_t>(filled), '#') +
                     std::string(static_cast<size_t>(kBarWidth - filled), '-') + "] ";
  line += std::to_string(done) + "/" + std::to_string(total) + " files";
  if (seconds > 0) {
    char rate[32];
    (void)std::snprintf(rate, sizeof rate, "  %.1f files/s", static_cast<double>(done) / seconds);
    line += rate;
  }
  line += "  ";
  const size_t room = columns > 1 ? static_cast<size_t>(columns - 1) : 0;
  if (line.size() >= room) return line.substr(0, room);
  // The end of a long name says more than its start.
  const size_t left = room - line.size();
  if (current.size() <= left) return line + current;
  if (left <= 3) return line.substr(0, line.size() - 2);
  return line + "..." + current.substr(current.size() - (left - 3));
}

ProgressBar::ProgressBar(int64_t total)
    : shown_(StderrIsTerminal()), total_(total), start_(std::chrono::steady_clock::now()) {
  if (shown_) columns_ = TerminalColumns();
}

void ProgressBar::Draw(int64_t done, const std::string& current) {
  if (!shown_) return;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  const std::string line = ProgressLine(done, total_, seconds, current, columns_);
  // Padded to the width instead of an erase sequence, which not every
  // console understands.
  (void)std::fprintf(stderr, "\r%-*s", columns_ - 1, line.c_str());
  (void)std::fflush(stderr);
  drawn_ = true;
}

void ProgressBar::Clear() {
  if (!drawn_) return;
  (void)std::fprintf(stderr, "\r%*s\r", columns_ - 1, "");
  (void)std::fflush(stderr);
  drawn_ = false;
}

}  // namespace tesvarov::cli
