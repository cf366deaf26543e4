/*
 * Formats and draws a single-line progress bar on stderr. ProgressBar decides once, at
 * construction, whether stderr is a terminal and how wide it is. Each Draw builds its line with
 * ProgressLine and rewrites it in place after a carriage return, and Clear blanks the line only if
 * something was drawn.
 */
#include "cli/progress_bar.h"

#include <cstdio>
#include <cstdlib>

#include "cli/console_text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace tesvarov::cli {
namespace {

constexpr int kBarWidth = 24;

// The width comes from the console buffer on Windows or from TIOCGWINSZ on stderr elsewhere, then
// from a positive COLUMNS value, and otherwise defaults to 80.
int TerminalColumns() {
#ifdef _WIN32
  CONSOLE_SCREEN_BUFFER_INFO console{};
  if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &console) &&
      console.dwSize.X > 0) {
    return console.dwSize.X;
  }
#else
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
  // The bar gets an integer share of 24 marks: 512 of 1448 gives 512*24/1448 = 8 '#' and 16 '-',
  // and a total of 0 shows a full bar.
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
  // A width of 1 or less leaves no room at all, so an empty line is returned.
  const size_t room = columns > 1 ? static_cast<size_t>(columns - 1) : 0;
  if (line.size() >= room) return line.substr(0, room);
  // The end of a long name says more than its start; it is cut between
  // characters, not inside one's UTF-8 bytes.
  const size_t left = room - line.size();
  if (current.size() <= left) return line + current;
  // When there is too little room for "..." and any part of the name, the two trailing spaces are
  // dropped instead.
  if (left <= 3) return line.substr(0, line.size() - 2);
  // Keeps the last left-3 bytes after "..."; with left at 9, that is the name's last 6 bytes.
  // Continuation bytes (10xxxxxx) are skipped forward, so the tail may come out shorter.
  size_t from = current.size() - (left - 3);
  while (from < current.size() && (static_cast<unsigned char>(current[from]) & 0xC0) == 0x80) {
    ++from;
  }
  return line + "..." + current.substr(from);
}

ProgressBar::ProgressBar(int64_t total)
    : shown_(ErrorIsTerminal()), total_(total), start_(std::chrono::steady_clock::now()) {
  if (shown_) columns_ = TerminalColumns();
}

void ProgressBar::Draw(int64_t done, const std::string& current) {
  if (!shown_) return;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  const std::string line = ProgressLine(done, total_, seconds, current, columns_);
  // Padded to the width instead of an erase sequence, which not every
  // console understands.
  const size_t width = columns_ > 1 ? static_cast<size_t>(columns_ - 1) : 0;
  WriteError("\r" + line + std::string(width > line.size() ? width - line.size() : 0, ' '));
  drawn_ = true;
}

void ProgressBar::Clear() {
  // drawn_ makes Clear a no-op when nothing was drawn, as when stderr is not a terminal.
  if (!drawn_) return;
  const size_t width = columns_ > 1 ? static_cast<size_t>(columns_ - 1) : 0;
  WriteError("\r" + std::string(width, ' ') + "\r");
  drawn_ = false;
}

}  // namespace tesvarov::cli
