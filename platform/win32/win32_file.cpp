#include <windows.h>

#include <algorithm>
#include <new>
#include <utility>

#include "platform/os_calls.h"
#include "platform/win32/owned_handles.h"
#include "platform/win32/path_calls.h"
#include "platform/win32/system_failure.h"

namespace tesvarov::platform::win32 {
namespace {

// ReadFile and WriteFile count in DWORDs; larger buffers go in pieces.
constexpr size_t kLargestPiece = size_t{1} << 30;

OVERLAPPED At(uint64_t offset) {
  OVERLAPPED where{};
  where.Offset = static_cast<DWORD>(offset);
  where.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return where;
}

// ReadFile at an offset until the buffer is full or the file ended. The
// handle's own position is not read; a handle opened for overlapped reads
// is waited for.
Result<size_t> ReadFullyAt(HANDLE handle, uint64_t offset, std::span<uint8_t> buffer) {
  size_t done = 0;
  while (done < buffer.size()) {
    OVERLAPPED where = At(offset + done);
    const auto piece = static_cast<DWORD>(std::min(buffer.size() - done, kLargestPiece));
    DWORD got = 0;
    if (!ReadFile(handle, buffer.data() + done, piece, &got, &where)) {
      DWORD code = GetLastError();
      if (code == ERROR_IO_PENDING) {
        code = GetOverlappedResult(handle, &where, &got, TRUE) ? ERROR_SUCCESS : GetLastError();
      }
      if (code == ERROR_HANDLE_EOF) break;
      if (code != ERROR_SUCCESS) return SystemFailure(code, FailureKind::kReadFailed);
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

// A file this process opened, closed with it. Written at its own count of
// the bytes written, so that reads in between move nothing.
class Win32File final : public File {
 public:
  explicit Win32File(UniqueFile handle) : handle_(std::move(handle)) {}

  Result<size_t> ReadAt(uint64_t offset, std::span<uint8_t> buffer) override {
    return ReadFullyAt(handle_.Get(), offset, buffer);
  }

  Status Write(std::span<const uint8_t> bytes) override {
    size_t done = 0;
    while (done < bytes.size()) {
      OVERLAPPED where = At(written_);
      const auto piece = static_cast<DWORD>(std::min(bytes.size() - done, kLargestPiece));
      DWORD put = 0;
      if (!WriteFile(handle_.Get(), bytes.data() + done, piece, &put, &where)) {
        return SystemFailure(GetLastError(), FailureKind::kWriteFailed);
      }
      // WriteFile moved fewer bytes without an error of its own: on a disk
      // file that means the disk is full, the one true reason to give.
      if (put < piece) return FailureOf(FailureKind::kWriteFailed, ERROR_HANDLE_DISK_FULL);
      done += put;
      written_ += put;
    }
    return Status::Ok();
  }

  Result<uint64_t> Size() override {
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(handle_.Get(), &length)) {
      return SystemFailure(GetLastError(), FailureKind::kReadFailed);
    }
    return static_cast<uint64_t>(length.QuadPart);
  }

 private:
  UniqueFile handle_;
  uint64_t written_ = 0;
};

Result<FileHandle> Adopt(HANDLE opened) {
  UniqueFile handle(opened);
  FileHandle file(new (std::nothrow) Win32File(std::move(handle)));
  if (!file) return FailureOf(FailureKind::kOutOfMemory);
  return file;
}

DWORD ShareModeBits(os::ShareMode share) {
  switch (share) {
    case os::ShareMode::kNone:
      return 0;
    case os::ShareMode::kReaders:
      return FILE_SHARE_READ;
    case os::ShareMode::kReadersAndReplacement:
      return FILE_SHARE_READ | FILE_SHARE_DELETE;
  }
  return 0;
}

// A new file that cannot be made is kCannotCreate whatever the folder's
// trouble (missing, read-only, full); the code tells which.
Failure CreationFailure(DWORD code) {
  if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) {
    return FailureOf(FailureKind::kAlreadyExists, code);
  }
  if (code == ERROR_NOT_ENOUGH_MEMORY || code == ERROR_OUTOFMEMORY) {
    return FailureOf(FailureKind::kOutOfMemory, code);
  }
  return FailureOf(FailureKind::kCannotCreate, code);
}

}  // namespace
}  // namespace tesvarov::platform::win32

namespace tesvarov::platform::os {

Result<FileHandle> OpenFileForReading(TextEncoding encoding, ShareMode share, const char* path) {
  const Result<win32::SpelledPath> spelled = win32::SpelledPath::Of(encoding, path);
  if (!spelled) return spelled.failure();
  HANDLE opened =
      win32::CreateFileIn(*spelled, GENERIC_READ, win32::ShareModeBits(share), OPEN_EXISTING);
  if (opened == INVALID_HANDLE_VALUE) {
    return win32::PathFailure(GetLastError(), *spelled, FailureKind::kCannotOpen);
  }
  return win32::Adopt(opened);
}

// Held alone (share mode 0) until it is put in place: no one reads it half
// written.
Result<FileHandle> CreateNewFileForWriting(TextEncoding encoding, const char* path) {
  const Result<win32::SpelledPath> spelled = win32::SpelledPath::Of(encoding, path);
  // A name the system cannot spell is no file that can be made.
  if (!spelled) return win32::CreationFailure(spelled.failure().systemCode);
  HANDLE opened = win32::CreateFileIn(*spelled, GENERIC_WRITE, 0, CREATE_NEW);
  if (opened == INVALID_HANDLE_VALUE) return win32::CreationFailure(GetLastError());
  return win32::Adopt(opened);
}

Status MoveIntoPlace(TextEncoding encoding, const char* from, const char* to) {
  const Result<win32::SpelledPath> spelledFrom = win32::SpelledPath::Of(encoding, from);
  if (!spelledFrom) return spelledFrom.failure();
  const Result<win32::SpelledPath> spelledTo = win32::SpelledPath::Of(encoding, to);
  if (!spelledTo) return spelledTo.failure();
  if (!win32::MoveFileReplacingIn(*spelledFrom, *spelledTo)) {
    return win32::PathFailure(GetLastError(), *spelledTo, FailureKind::kCannotReplace);
  }
  return Status::Ok();
}

Status RemoveFile(TextEncoding encoding, const char* path) {
  const Result<win32::SpelledPath> spelled = win32::SpelledPath::Of(encoding, path);
  if (!spelled) return spelled.failure();
  // Removing a file writes to its folder.
  if (!win32::DeleteFileIn(*spelled)) {
    return win32::PathFailure(GetLastError(), *spelled, FailureKind::kWriteFailed);
  }
  return Status::Ok();
}

Result<uint64_t> DescriptorSize(NativeDescriptor descriptor) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(descriptor, &information)) {
    return win32::SystemFailure(GetLastError(), FailureKind::kCannotOpen);
  }
  if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return FailureOf(FailureKind::kIsFolder);
  }
  return (uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
}

Result<size_t> ReadDescriptorAt(NativeDescriptor descriptor, uint64_t offset,
                                std::span<uint8_t> buffer) {
  return win32::ReadFullyAt(descriptor, offset, buffer);
}

}  // namespace tesvarov::platform::os
