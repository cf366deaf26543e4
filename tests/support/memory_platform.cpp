#include "tests/support/memory_platform.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/modulefile/module_file.h"
#include "platform/positioned_file.h"

namespace tesvarov::testing {
namespace {

void CopyPiece(const std::vector<uint8_t>& piece, uint64_t pieceAt, uint64_t offset, uint8_t* out,
               uint32_t count) {
  const uint64_t from = std::max(offset, pieceAt);
  const uint64_t to = std::min(offset + count, pieceAt + piece.size());
  if (from >= to) return;
  std::memcpy(out + (from - offset), piece.data() + (from - pieceAt),
              static_cast<size_t>(to - from));
}

}  // namespace

SparseBytes SparseBytes::Whole(std::span<const uint8_t> bytes) {
  return SparseBytes{{bytes.begin(), bytes.end()}, {}, 0, bytes.size()};
}

void SparseBytes::CopyOut(uint64_t offset, uint8_t* out, uint32_t count) const {
  std::memset(out, 0, count);
  CopyPiece(head, 0, offset, out, count);
  CopyPiece(tail, tailAt, offset, out, count);
}

// Reads and writes one entry of the platform's file map in place; the entry
// outlives the file object, since nothing removes a file while it is open.
class MemoryFile final : public platform::PositionedFile {
 public:
  MemoryFile(SparseBytes& bytes, MemoryPlatform& owner) : bytes_(bytes), owner_(owner) {}

  bool Write(const void* buffer, uint32_t count, uint32_t* done) override {
    *done = 0;
    if (!bytes_.isDense()) return false;
    const size_t at = static_cast<size_t>(position());
    const size_t end = at + count;
    if (bytes_.head.size() < end) bytes_.head.resize(end);
    if (count > 0) std::memcpy(bytes_.head.data() + at, buffer, count);
    bytes_.size = bytes_.head.size();
    MoveTo(end);
    *done = count;
    return true;
  }
  bool Size(uint64_t* size) override {
    *size = bytes_.size;
    return true;
  }
  bool ReadAt(uint64_t offset, void* buffer, uint32_t count, uint32_t* done) override {
    owner_.largestRead_ = std::max<uint64_t>(owner_.largestRead_, count);
    *done = 0;
    if (offset >= bytes_.size) return true;
    *done = static_cast<uint32_t>(std::min<uint64_t>(count, bytes_.size - offset));
    bytes_.CopyOut(offset, static_cast<uint8_t*>(buffer), *done);
    owner_.bytesRead_ += *done;
    return true;
  }

 private:
  SparseBytes& bytes_;
  MemoryPlatform& owner_;
};

MemoryPlatform::MemoryPlatform() { platform::SetPlatformForTesting(this); }

MemoryPlatform::MemoryPlatform(const std::string& path, std::span<const uint8_t> bytes)
    : MemoryPlatform() {
  Put(path, bytes);
}

MemoryPlatform::MemoryPlatform(const std::string& path, SparseBytes bytes) : MemoryPlatform() {
  Put(path, std::move(bytes));
}

MemoryPlatform::~MemoryPlatform() { platform::SetPlatformForTesting(nullptr); }

void MemoryPlatform::Reset() {
  files_.clear();
  clipboard_.Close();
  clipboard_.content.clear();
  largestRead_ = 0;
  bytesRead_ = 0;
}

void MemoryPlatform::Put(const std::string& path, std::span<const uint8_t> bytes) {
  files_[path] = SparseBytes::Whole(bytes);
}

void MemoryPlatform::Put(const std::string& path, SparseBytes bytes) {
  files_[path] = std::move(bytes);
}

const std::vector<uint8_t>* MemoryPlatform::Find(const std::string& path) const {
  auto found = files_.find(path);
  if (found == files_.end() || !found->second.isDense()) return nullptr;
  return &found->second.head;
}

std::vector<std::string> MemoryPlatform::Paths() const {
  std::vector<std::string> paths;
  for (const auto& [path, bytes] : files_) paths.push_back(path);
  return paths;
}

platform::FileHandle MemoryPlatform::OpenForReading(const char* path) {
  auto found = files_.find(path);
  if (found == files_.end()) return nullptr;
  return std::make_unique<MemoryFile>(found->second, *this);
}

platform::FileHandle MemoryPlatform::CreateNewForWriting(const char* path) {
  auto [entry, created] = files_.try_emplace(path);
  if (!created) return nullptr;
  return std::make_unique<MemoryFile>(entry->second, *this);
}

bool MemoryPlatform::ReplaceFile(const char* from, const char* to) {
  auto found = files_.find(from);
  if (found == files_.end()) return false;
  SparseBytes bytes = std::move(found->second);
  files_.erase(found);
  files_[to] = std::move(bytes);
  return true;
}

bool MemoryPlatform::RemoveFile(const char* path) { return files_.erase(path) == 1; }

platform::ModuleHandle MemoryPlatform::OpenModuleAsData(const char* path) {
  return platform::modulefile::OpenModuleFile(path);
}

std::string MemoryPlatform::LastErrorText() { return "in-memory file system"; }

}  // namespace tesvarov::testing
