// A one-line progress bar on stderr, drawn only when stderr is a terminal:
// files done out of the total, the rate, and the file being read.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace tesvarov::cli {

class ProgressBar {
 public:
  explicit ProgressBar(int64_t total);

  bool shown() const { return shown_; }
  // Redraws the line in place.
  void Draw(int64_t done, const std::string& current);
  // Removes the line, so that other output starts on a clean line.
  void Clear();

 private:
  bool shown_ = false;
  int64_t total_ = 0;
  int columns_ = 80;
  std::chrono::steady_clock::time_point start_;
  bool drawn_ = false;
};

// "[#########-----------] 512/1448 files  87.1 files/s  shell32.dll", cut to
// `columns` - 1 characters (the last column would wrap on some terminals).
std::string ProgressLine(int64_t done, int64_t total, double seconds, const std::string& current,
                         int columns);

}  // namespace tesvarov::cli
