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

platform::Status ReplacingFile::Begin(const char* targetPath) {
  Discard();
  targetPath_ = targetPath;
  // A name of our own beside the target, so that the final rename stays on
  // one file system; CREATE_NEW never takes over someone else's file. A
  // name that exists is passed over; any other failure is the folder's and
  // is the answer.
  platform::Failure failure = platform::FailureOf(platform::FailureKind::kCannotCreate);
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    std::string candidate = TemporaryNameBeside(targetPath_, attempt);
    if (candidate.empty()) break;
    platform::Result<platform::FileHandle> created = system_.CreateNewForWriting(candidate.c_str());
    if (created) {
      file_ = std::move(*created);
      temporaryPath_ = std::move(candidate);
      return {};
    }
    failure = created.failure();
    if (failure.kind != platform::FailureKind::kAlreadyExists) break;
  }
  return failure;
}

platform::Status ReplacingFile::Write(std::span<const uint8_t> bytes) {
  if (!file_) return platform::FailureOf(platform::FailureKind::kWriteFailed);
  return file_->Write(bytes);
}

platform::Status ReplacingFile::Commit() {
  if (!file_) return platform::FailureOf(platform::FailureKind::kWriteFailed);
  file_.reset();
  if (const platform::Status replaced =
          system_.ReplaceFile(temporaryPath_.c_str(), targetPath_.c_str());
      !replaced) {
    Discard();
    return replaced;
  }
  temporaryPath_.clear();
  return {};
}

void ReplacingFile::Discard() {
  file_.reset();
  if (!temporaryPath_.empty()) {
    // Best effort: a temporary file that cannot be removed changes nothing
    // about the outcome already reported.
    (void)system_.RemoveFile(temporaryPath_.c_str());
    temporaryPath_.clear();
  }
}

}  // namespace tesvarov::iconengine
