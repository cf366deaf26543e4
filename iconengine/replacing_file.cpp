#include "iconengine/replacing_file.h"

namespace tesvarov::iconengine {
namespace {

constexpr int kTemporaryNameAttempts = 100;

// A name beside the target that is never longer than the target's own name,
// so that a target the system can hold (MAX_PATH on Windows, NAME_MAX on
// Linux) never fails for its temporary file. Separators of either system
// count: at worst the name lands in the same folder under a longer stem.
std::string TemporaryNameBeside(const std::string& targetPath, int attempt) {
  const size_t slash = targetPath.find_last_of("/\\:");
  const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  const size_t nameLength = targetPath.size() - nameAt;
  const std::string number = std::to_string(attempt);
  std::string name = "~tesvarov" + number + ".tmp";
  if (name.size() > nameLength) name = "~tv" + number;
  if (name.size() > nameLength) name = "~" + number;
  if (name.size() > nameLength) return {};
  return targetPath.substr(0, nameAt) + name;
}

}  // namespace

ReplacingFile::~ReplacingFile() { Discard(); }

bool ReplacingFile::Begin(const char* targetPath) {
  Discard();
  targetPath_ = targetPath;
  platform::Platform& system = platform::CurrentPlatform();
  // A name of our own beside the target, so that the final rename stays on
  // one file system; CREATE_NEW never takes over someone else's file.
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    std::string candidate = TemporaryNameBeside(targetPath_, attempt);
    if (candidate.empty()) break;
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
