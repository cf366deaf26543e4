#include "platform/os_calls.h"
#include "platform/win32/last_error.h"

#include <windows.h>

#include <new>
#include <utility>

#include "platform/win32/owned_handles.h"

namespace tesvarov::platform::win32 {
namespace {

thread_local DWORD lastError = ERROR_SUCCESS;

class Win32File final : public File {
 public:
  explicit Win32File(UniqueFile handle) : handle_(std::move(handle)) {}

  bool Read(void* buffer, uint32_t count, uint32_t* done) override {
    DWORD got = 0;
    BOOL ok = ReadFile(handle_.Get(), buffer, count, &got, nullptr);
    *done = got;
    if (!ok) RememberLastError();
    return ok != FALSE;
  }

  bool Write(const void* buffer, uint32_t count, uint32_t* done) override {
    DWORD put = 0;
    BOOL ok = WriteFile(handle_.Get(), buffer, count, &put, nullptr);
    *done = put;
    if (!ok) {
      RememberLastError();
    } else if (put < count) {
      // WriteFile moved fewer bytes without an error of its own: on a disk
      // file that means the disk is full, the one true reason to give.
      lastError = ERROR_HANDLE_DISK_FULL;
    }
    return ok != FALSE;
  }

  bool SeekFromBegin(int32_t distance) override {
    if (SetFilePointer(handle_.Get(), distance, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
      RememberLastError();
      return false;
    }
    return true;
  }

  bool Size(uint64_t* size) override {
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(handle_.Get(), &length)) {
      RememberLastError();
      return false;
    }
    *size = static_cast<uint64_t>(length.QuadPart);
    return true;
  }

  bool ReadAt(uint64_t offset, void* buffer, uint32_t count, uint32_t* done) override {
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(offset);
    where.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    BOOL ok = ReadFile(handle_.Get(), buffer, count, &got, &where);
    *done = got;
    if (!ok && GetLastError() == ERROR_HANDLE_EOF) return true;
    if (!ok) RememberLastError();
    return ok != FALSE;
  }

 private:
  UniqueFile handle_;
};

FileHandle Adopt(HANDLE opened) {
  UniqueFile handle(opened);
  if (!handle) {
    RememberLastError();
    return nullptr;
  }
  FileHandle file(new (std::nothrow) Win32File(std::move(handle)));
  if (!file) lastError = ERROR_NOT_ENOUGH_MEMORY;
  return file;
}

}  // namespace

void RememberLastError() { lastError = GetLastError(); }

}  // namespace tesvarov::platform::win32

namespace tesvarov::platform::os {

std::string LastErrorText() {
  const DWORD lastError = win32::lastError;
  win32::UniqueLocalMemory buffer;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the text's address is written
  // where the buffer argument points.
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, lastError, 0, reinterpret_cast<char*>(buffer.Put()), 0, nullptr);
  const auto* text = static_cast<const char*>(buffer.Get());
  if (length == 0 || text == nullptr) return "error " + std::to_string(lastError);
  std::string result(text, length);
  while (!result.empty() && (result.back() == '\n' || result.back() == '\r' ||
                             result.back() == ' ' || result.back() == '.')) {
    result.pop_back();
  }
  return result;
}

FileHandle OpenFileForReading(const char* path) {
  return win32::Adopt(
      CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

FileHandle OpenFileForSharedReading(const char* path) {
  return win32::Adopt(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
}

FileHandle CreateNewFileForWriting(const char* path) {
  return win32::Adopt(
      CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool MoveIntoPlace(const char* from, const char* to) {
  if (!MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING)) {
    win32::RememberLastError();
    return false;
  }
  return true;
}

bool RemoveFile(const char* path) {
  if (!DeleteFileA(path)) {
    win32::RememberLastError();
    return false;
  }
  return true;
}

}  // namespace tesvarov::platform::os
