/*
 * Helps tests open a source through the C API in each way it offers: by path, from bytes in
 * memory, from a C runtime descriptor and, on Windows only, from a system handle. OpenedFile holds
 * whatever backs the source (the bytes, the descriptor or the handle) as its own member, next to
 * the status, failure and source the call returned. Take turns a buffer handed out by the library
 * into Bytes.
 */
#include "tests/capi/capi_handles.h"

#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include "platform/text/code_page_text.h"
#else
#include <unistd.h>
#endif

namespace tesvarov::testing {

const char* NameOf(OpenedBy way) {
  switch (way) {
    case OpenedBy::kPath:
      return "path";
    case OpenedBy::kMemory:
      return "memory";
    case OpenedBy::kDescriptor:
      return "descriptor";
#ifdef _WIN32
    case OpenedBy::kHandle:
      return "handle";
#endif
  }
  // Reached only for a value outside the listed enumerators.
  return "?";
}

// The handle way is offered only on Windows.
std::vector<OpenedBy> WaysBesidesThePath() {
#ifdef _WIN32
  return {OpenedBy::kMemory, OpenedBy::kDescriptor, OpenedBy::kHandle};
#else
  return {OpenedBy::kMemory, OpenedBy::kDescriptor};
#endif
}

#ifdef _WIN32
// The path is UTF-8 and is widened for CreateFileW. The sharing flags let the file be read and
// deleted by others while it is open. On failure handle_ holds INVALID_HANDLE_VALUE, which Close
// treats as nothing to close.
SystemHandle::SystemHandle(const std::string& path)
    : handle_(CreateFileW(platform::win32::WideFromCodePage(path, CP_UTF8).c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr)) {}

SystemHandle::~SystemHandle() { Close(); }

// Answers false when nothing was open or CloseHandle failed. The handle is marked closed either
// way, so the destructor never closes it twice.
bool SystemHandle::Close() {
  if (handle_ == INVALID_HANDLE_VALUE) return false;
  const bool closed = CloseHandle(handle_) != FALSE;
  handle_ = INVALID_HANDLE_VALUE;
  return closed;
}
#endif

// On Windows _O_BINARY keeps the bytes untranslated; on POSIX O_CLOEXEC keeps the descriptor out
// of child processes. A failed open leaves a negative descriptor, which Close skips.
CrtDescriptor::CrtDescriptor(const std::string& path)
#ifdef _WIN32
    : descriptor_(_open(path.c_str(), _O_RDONLY | _O_BINARY)){}
#else
    : descriptor_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
}
#endif

      CrtDescriptor::~CrtDescriptor() {
  Close();
}

void CrtDescriptor::Close() {
  if (descriptor_ < 0) return;
#ifdef _WIN32
  _close(descriptor_);
#else
  close(descriptor_);
#endif
  descriptor_ = -1;
}

Opened OpenPath(const std::string& path) {
  Opened opened;
  tesvarov_source* source = nullptr;
  opened.status = tesvarov_open_path(path.c_str(), &source, &opened.failure);
  opened.source.reset(source);
  return opened;
}

Opened OpenMemory(const Bytes& bytes, const char* name) {
  Opened opened;
  tesvarov_source* source = nullptr;
  opened.status = tesvarov_open_memory(bytes.data(), bytes.size(), name, &source, &opened.failure);
  opened.source.reset(source);
  return opened;
}

OpenedFile::OpenedFile(const std::string& path, OpenedBy way) {
  switch (way) {
    case OpenedBy::kPath:
      opened_ = OpenPath(path);
      break;
    case OpenedBy::kMemory:
      // The bytes are kept in the member rather than in a temporary, so they last as long as the
      // OpenedFile does.
      bytes_ = ReadFileBytes(path);
      opened_ = OpenMemory(bytes_, path.c_str());
      break;
    case OpenedBy::kDescriptor: {
      // The descriptor is opened even when that fails, and a negative value is passed on to
      // tesvarov_open_fd, so the failure shows in that call's status.
      descriptor_ = std::make_unique<CrtDescriptor>(path);
      tesvarov_source* source = nullptr;
      opened_.status =
          tesvarov_open_fd(descriptor_->get(), path.c_str(), &source, &opened_.failure);
      opened_.source.reset(source);
      break;
    }
#ifdef _WIN32
    case OpenedBy::kHandle: {
      handle_ = std::make_unique<SystemHandle>(path);
      tesvarov_source* source = nullptr;
      opened_.status =
          tesvarov_open_handle(handle_->get(), path.c_str(), &source, &opened_.failure);
      opened_.source.reset(source);
      break;
    }
#endif
  }
}

Bytes Take(uint8_t* buffer, size_t size) {
  // Ownership is taken first, so the buffer is freed on every path; the bytes are copied out
  // before that happens, and a null buffer gives empty Bytes whatever the size.
  const BufferPtr owned(buffer);
  if (buffer == nullptr) return {};
  return Bytes(buffer, buffer + size);
}

}  // namespace tesvarov::testing
