#include "platform/win32/win32_file.h"

#include <windows.h>

#include <new>

namespace tesvarov::platform::win32 {
namespace {

thread_local DWORD lastError = ERROR_SUCCESS;

class Win32File final : public File {
 public:
  explicit Win32File(HANDLE handle) : handle_(handle) {}
  ~Win32File() override { CloseHandle(handle_); }

  bool Read(void* buffer, uint32_t count, uint32_t* done) override {
    DWORD got = 0;
    BOOL ok = ReadFile(handle_, buffer, count, &got, nullptr);
    *done = got;
    if (!ok) RememberLastError();
    return ok != FALSE;
  }

  bool Write(const void* buffer, uint32_t count, uint32_t* done) override {
    DWORD put = 0;
    BOOL ok = WriteFile(handle_, buffer, count, &put, nullptr);
    *done = put;
    if (!ok) RememberLastError();
    return ok != FALSE;
  }

  bool SeekFromBegin(int32_t distance) override {
    if (SetFilePointer(handle_, distance, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
      RememberLastError();
      return false;
    }
    return true;
  }

  bool Size(uint64_t* size) override {
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(handle_, &length)) {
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
    BOOL ok = ReadFile(handle_, buffer, count, &got, &where);
    *done = got;
    if (!ok && GetLastError() == ERROR_HANDLE_EOF) return true;
    if (!ok) RememberLastError();
    return ok != FALSE;
  }

 private:
  HANDLE handle_;
};

FileHandle Adopt(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE) {
    RememberLastError();
    return nullptr;
  }
  FileHandle file(new (std::nothrow) Win32File(handle));
  if (!file) {
    CloseHandle(handle);
    lastError = ERROR_NOT_ENOUGH_MEMORY;
  }
  return file;
}

}  // namespace

void RememberLastError() { lastError = GetLastError(); }

std::string LastErrorText() {
  char* text = nullptr;
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, lastError, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string result;
  if (length > 0 && text != nullptr) {
    result.assign(text, length);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r' ||
                               result.back() == ' ' || result.back() == '.')) {
      result.pop_back();
    }
  } else {
    result = "error " + std::to_string(lastError);
  }
  if (text != nullptr) LocalFree(text);
  return result;
}

FileHandle OpenFileForReading(const char* path) {
  return Adopt(
      CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

FileHandle OpenFileForSharedReading(const char* path) {
  return Adopt(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
}

FileHandle CreateNewFileForWriting(const char* path) {
  return Adopt(
      CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool ReplaceFile(const char* from, const char* to) {
  if (!MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING)) {
    RememberLastError();
    return false;
  }
  return true;
}

bool RemoveFile(const char* path) {
  if (!DeleteFileA(path)) {
    RememberLastError();
    return false;
  }
  return true;
}

}  // namespace tesvarov::platform::win32
