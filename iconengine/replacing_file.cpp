#include "iconengine/replacing_file.h"

namespace tesvarov::iconengine {
namespace {
constexpr int kTemporaryNameAttempts = 100;
}  // namespace

ReplacingFile::~ReplacingFile() { Discard(); }

bool ReplacingFile::Begin(const char* targetPath) {
  Discard();
  targetPath_ = targetPath;
  platform::Platform& system = platform::CurrentPlatform();
  // A name of our own beside the target, so that the final rename stays on
  // one file system; CREATE_NEW never takes over someone else's file.
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    std::string candidate = targetPath_ + ".~tesvarov" + std::to_string(attempt);
    file_ = system.CreateNewForWriting(candidate.c_str());
    if (file_) {
      temporaryPath_ = std::move(candidate);
      return true;
    }
  }
  return false;
}

bool ReplacingFile::Write(const void* bytes, uint32_t count) {
  uint32_t done = 0;
  return file_ && file_->Write(bytes, count, &done) && done == count;
}

bool ReplacingFile::Commit() {
  if (!file_) return false;
  file_.reset();
  if (!platform::CurrentPlatform().ReplaceFile(temporaryPath_.c_str(), targetPath_.c_str())) {
    Discard();
    return false;
  }
  temporaryPath_.clear();
  return true;
}

void ReplacingFile::Discard() {
  file_.reset();
  if (!temporaryPath_.empty()) {
    platform::CurrentPlatform().RemoveFile(temporaryPath_.c_str());
    temporaryPath_.clear();
  }
}

}  // namespace tesvarov::iconengine
