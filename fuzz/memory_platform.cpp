/*
 * Keeps files as byte vectors in a path-keyed map and hands out file objects that read and write
 * those vectors in place, while the clipboard is one vector guarded by an open flag. The object is
 * the installed platform for its lifetime, and Reset empties the map, so no file object may be
 * kept across a Reset.
 */
#include "fuzz/memory_platform.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/modulefile/module_file.h"

namespace tesvarov::fuzz {
namespace {

// Reads and writes one entry of the platform's file map in place; the entry
// outlives the file object, since nothing removes a file while it is open.
class MemoryFile final : public platform::File {
 public:
  // Holds a reference into the map's node; std::map keeps it valid while other paths are added or
  // erased, but not once this path is erased.
  explicit MemoryFile(std::vector<uint8_t>& bytes) : bytes_(bytes) {}

  bool Read(void* buffer, uint32_t count, uint32_t* done) override {
    ReadAt(position_, buffer, count, done);
    position_ += *done;
    return true;
  }
  bool Write(const void* buffer, uint32_t count, uint32_t* done) override {
    // Writing past the end grows the vector with zero bytes: at position 10 in a 4-byte file,
    // writing 2 bytes leaves bytes 4 to 9 zero and a size of 12.
    const size_t end = static_cast<size_t>(position_) + count;
    if (bytes_.size() < end) bytes_.resize(end);
    if (count > 0) std::memcpy(bytes_.data() + position_, buffer, count);
    position_ = end;
    *done = count;
    return true;
  }
  bool SeekFromBegin(int32_t distance) override {
    if (distance < 0) return false;
    position_ = static_cast<uint64_t>(distance);
    return true;
  }
  bool Size(uint64_t* size) override {
    *size = bytes_.size();
    return true;
  }
  // A read at or past the end succeeds with nothing done; otherwise the count is clamped, so
  // offset 8 of 10 bytes with a count of 5 reads 2.
  bool ReadAt(uint64_t offset, void* buffer, uint32_t count, uint32_t* done) override {
    *done = 0;
    if (offset >= bytes_.size()) return true;
    const auto available = static_cast<uint64_t>(bytes_.size()) - offset;
    *done = static_cast<uint32_t>(std::min<uint64_t>(count, available));
    if (*done > 0) std::memcpy(buffer, bytes_.data() + offset, *done);
    return true;
  }

 private:
  std::vector<uint8_t>& bytes_;
  uint64_t position_ = 0;
};

}  // namespace

MemoryPlatform::MemoryPlatform() { platform::SetPlatformForTesting(this); }

MemoryPlatform::~MemoryPlatform() { platform::SetPlatformForTesting(nullptr); }

void MemoryPlatform::Reset(const std::string& path, std::span<const uint8_t> bytes) {
  files_.clear();
  files_[path].assign(bytes.begin(), bytes.end());
  clipboard_.clear();
  clipboardOpen_ = false;
}

const std::vector<uint8_t>* MemoryPlatform::Find(const std::string& path) const {
  auto found = files_.find(path);
  return found == files_.end() ? nullptr : &found->second;
}

platform::FileHandle MemoryPlatform::OpenForReading(const char* path) {
  auto found = files_.find(path);
  if (found == files_.end()) return nullptr;
  return std::make_unique<MemoryFile>(found->second);
}

platform::FileHandle MemoryPlatform::CreateNewForWriting(const char* path) {
  // Fails on a path that already exists, so a new file never overwrites one.
  auto [entry, created] = files_.try_emplace(path);
  if (!created) return nullptr;
  return std::make_unique<MemoryFile>(entry->second);
}

bool MemoryPlatform::ReplaceFile(const char* from, const char* to) {
  auto found = files_.find(from);
  if (found == files_.end()) return false;
  // The bytes are moved out before the erase, so replacing a path with itself keeps them; an
  // existing target is overwritten.
  std::vector<uint8_t> bytes = std::move(found->second);
  files_.erase(found);
  files_[to] = std::move(bytes);
  return true;
}

bool MemoryPlatform::RemoveFile(const char* path) { return files_.erase(path) == 1; }

platform::ModuleHandle MemoryPlatform::OpenModuleAsData(const char* path) {
  return platform::modulefile::OpenModuleFile(path);
}

bool MemoryPlatform::OpenClipboard() {
  // A second open fails until CloseClipboard, which keeps the contents.
  if (clipboardOpen_) return false;
  clipboardOpen_ = true;
  return true;
}

bool MemoryPlatform::EmptyClipboard() {
  if (!clipboardOpen_) return false;
  clipboard_.clear();
  return true;
}

bool MemoryPlatform::SetClipboardDib(std::span<const uint8_t> block) {
  if (!clipboardOpen_) return false;
  clipboard_.assign(block.begin(), block.end());
  return true;
}

void MemoryPlatform::CloseClipboard() { clipboardOpen_ = false; }

std::string MemoryPlatform::LowerCaseKind(const char* path) {
  const size_t length = std::strlen(path);
  // The last three characters, lowercased in ASCII only: "ICON.ICO" gives "ico", and a path
  // shorter than three is taken whole.
  std::string kind(path + (length > 3 ? length - 3 : 0));
  for (char& c : kind) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return kind;
}

std::string MemoryPlatform::LastErrorText() { return "in-memory file system"; }

}  // namespace tesvarov::fuzz
