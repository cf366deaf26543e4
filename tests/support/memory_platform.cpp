/*
 * An in-memory platform for tests: a map from path to SparseBytes stands in for the file system,
 * and MemoryFile objects read and write those entries in place. SparseBytes keeps a head from
 * offset 0 and a tail at tailAt, with zeros between, so a large file can be described without
 * storing every byte. Each read records in the owner the largest buffer asked for and the total
 * bytes delivered. Modules are opened by handing the stored file to the module file reader.
 */
#include "tests/support/memory_platform.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "formats/modules/module_file.h"

namespace tesvarov::testing {
namespace {

using platform::FailureKind;
using platform::FailureOf;

// Copies where the piece overlaps the window: a 10-byte piece at 100, offset 95 and a 10-byte
// window give from 100, to 105, so piece[0..5] lands at out[5].
void CopyPiece(const std::vector<uint8_t>& piece, uint64_t pieceAt, uint64_t offset,
               std::span<uint8_t> out) {
  const uint64_t from = std::max(offset, pieceAt);
  const uint64_t to = std::min(offset + out.size(), pieceAt + piece.size());
  if (from >= to) return;
  std::memcpy(out.data() + (from - offset), piece.data() + (from - pieceAt),
              static_cast<size_t>(to - from));
}

}  // namespace

SparseBytes SparseBytes::Whole(std::span<const uint8_t> bytes) {
  return SparseBytes{{bytes.begin(), bytes.end()}, {}, 0, bytes.size()};
}

void SparseBytes::CopyOut(uint64_t offset, std::span<uint8_t> out) const {
  // Zeroing first makes the gap between head and tail read as zeros; the tail is copied last, so
  // where the two overlap the tail wins.
  std::fill(out.begin(), out.end(), uint8_t{0});
  CopyPiece(head, 0, offset, out);
  CopyPiece(tail, tailAt, offset, out);
}

// Reads and writes one entry of the platform's file map in place; the entry
// outlives the file object, since nothing removes a file while it is open.
class MemoryFile final : public platform::File {
 public:
  MemoryFile(SparseBytes& bytes, MemoryPlatform& owner) : bytes_(bytes), owner_(owner) {}

  platform::Result<size_t> ReadAt(uint64_t offset, std::span<uint8_t> buffer) override {
    // Records the size asked for even when fewer or no bytes are read.
    owner_.largestRead_ = std::max<uint64_t>(owner_.largestRead_, buffer.size());
    // At or past the end reads zero bytes, an end of file rather than a failure.
    if (offset >= bytes_.size) return size_t{0};
    // A short read at the end: 100-byte file, offset 90, 64-byte buffer gives 10 bytes; the rest
    // of the buffer is left as it was.
    const auto count = static_cast<size_t>(std::min<uint64_t>(buffer.size(), bytes_.size - offset));
    bytes_.CopyOut(offset, buffer.first(count));
    owner_.bytesRead_ += count;
    return count;
  }
  // Behind what was written before; only the files this platform made
  // for writing are written, and those are dense.
  platform::Status Write(std::span<const uint8_t> bytes) override {
    if (!bytes_.isDense()) return FailureOf(FailureKind::kUnsupported);
    // Each call writes at written_, where this handle's earlier writes ended.
    const size_t end = written_ + bytes.size();
    if (bytes_.head.size() < end) bytes_.head.resize(end);
    std::copy(bytes.begin(), bytes.end(), bytes_.head.begin() + static_cast<ptrdiff_t>(written_));
    bytes_.size = bytes_.head.size();
    written_ = end;
    return platform::Status::Ok();
  }
  platform::Result<uint64_t> Size() override { return bytes_.size; }

 private:
  SparseBytes& bytes_;
  MemoryPlatform& owner_;
  size_t written_ = 0;
};

MemoryPlatform::MemoryPlatform(const std::string& path, std::span<const uint8_t> bytes) {
  Put(path, bytes);
}

MemoryPlatform::MemoryPlatform(const std::string& path, SparseBytes bytes) {
  Put(path, std::move(bytes));
}

// Clears files, clipboard and counters so that one platform can serve input after input.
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
  // Only dense entries are answered, since only they hold every byte in one vector.
  if (found == files_.end() || !found->second.isDense()) return nullptr;
  return &found->second.head;
}

std::vector<std::string> MemoryPlatform::Paths() const {
  std::vector<std::string> paths;
  for (const auto& [path, bytes] : files_) paths.push_back(path);
  return paths;
}

platform::Result<platform::FileHandle> MemoryPlatform::OpenForReading(const char* path) {
  auto found = files_.find(path);
  if (found == files_.end()) return FailureOf(FailureKind::kNotFound);
  return platform::FileHandle(std::make_unique<MemoryFile>(found->second, *this));
}

platform::Result<platform::FileHandle> MemoryPlatform::CreateNewForWriting(const char* path) {
  // try_emplace leaves an existing entry untouched, which gives kAlreadyExists; a new entry starts
  // default-constructed.
  auto [entry, created] = files_.try_emplace(path);
  if (!created) return FailureOf(FailureKind::kAlreadyExists);
  return platform::FileHandle(std::make_unique<MemoryFile>(entry->second, *this));
}

platform::Status MemoryPlatform::ReplaceFile(const char* from, const char* to) {
  auto found = files_.find(from);
  if (found == files_.end()) return FailureOf(FailureKind::kNotFound);
  // The bytes are moved out before the erase; an entry already at `to` is overwritten, and when
  // from equals to the bytes end up back under that path.
  SparseBytes bytes = std::move(found->second);
  files_.erase(found);
  files_[to] = std::move(bytes);
  return platform::Status::Ok();
}

platform::Status MemoryPlatform::RemoveFile(const char* path) {
  // erase answers how many entries it removed; 0 means no such path.
  if (files_.erase(path) != 1) return FailureOf(FailureKind::kNotFound);
  return platform::Status::Ok();
}

platform::Result<platform::ModuleHandle> MemoryPlatform::OpenModuleAsData(const char* path) {
  platform::Result<platform::FileHandle> file = OpenForSharedReading(path);
  // A failure to open is passed on unchanged; otherwise the file handle goes to the module file
  // parser.
  if (!file) return file.failure();
  return platform::modulefile::OpenModuleFile(std::move(*file));
}

}  // namespace tesvarov::testing
