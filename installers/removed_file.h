// A temporary file that its owner removes when it goes.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

namespace tesvarov::installers {

class RemovedFile {
 public:
  explicit RemovedFile(std::wstring path) : path_(std::move(path)) {}
  // The moved-from object keeps an empty path, so only the new owner deletes the file.
  RemovedFile(RemovedFile&& other) noexcept : path_(std::exchange(other.path_, {})) {}
  RemovedFile& operator=(RemovedFile&&) = delete;
  RemovedFile(const RemovedFile&) = delete;
  RemovedFile& operator=(const RemovedFile&) = delete;
  ~RemovedFile() {
    // An empty path marks a moved-from owner. DeleteFileW's result is ignored, so a file that
    // cannot be deleted is left in place.
    if (!path_.empty()) DeleteFileW(path_.c_str());
  }

  const std::wstring& path() const { return path_; }

 private:
  std::wstring path_;
};

}  // namespace tesvarov::installers
