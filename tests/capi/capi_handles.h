// The C API's handles and buffers owned for the length of a test, and the
// three ways of opening the same file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tesvarov/tesvarov.h"

namespace tesvarov::testing {

struct CloseSource {
  void operator()(tesvarov_source* source) const { tesvarov_close(source); }
};
using SourcePtr = std::unique_ptr<tesvarov_source, CloseSource>;

struct FreeBuffer {
  void operator()(void* buffer) const { tesvarov_free(buffer); }
};
using BufferPtr = std::unique_ptr<uint8_t, FreeBuffer>;

// What a call that opens a source gave.
struct Opened {
  tesvarov_status status = TESVAROV_OK;
  tesvarov_failure failure{};
  SourcePtr source;
};

enum class OpenedBy {
  kPath,
  kMemory,
  kDescriptor,
#ifdef _WIN32
  kHandle,
#endif
};
const char* NameOf(OpenedBy way);
// Every way this system opens a file other than by its path.
std::vector<OpenedBy> WaysBesidesThePath();

// A C runtime descriptor opened for reading, closed with the object.
class CrtDescriptor {
 public:
  explicit CrtDescriptor(const std::string& path);
  ~CrtDescriptor();
  CrtDescriptor(const CrtDescriptor&) = delete;
  CrtDescriptor& operator=(const CrtDescriptor&) = delete;
  int get() const { return descriptor_; }
  // Closes it now, so that the number names no open file.
  void Close();

 private:
  int descriptor_;
};

#ifdef _WIN32
// A Windows HANDLE opened for reading (a void*, as the header takes it),
// closed with the object.
class SystemHandle {
 public:
  explicit SystemHandle(const std::string& path);
  ~SystemHandle();
  SystemHandle(const SystemHandle&) = delete;
  SystemHandle& operator=(const SystemHandle&) = delete;
  void* get() const { return handle_; }
  // Closes it now; answers whether it was still open, that is, whether
  // nothing closed it meanwhile.
  bool Close();

 private:
  void* handle_;
};
#endif

// The file at `path` opened the given way: a memory source reads a copy of
// its bytes, a descriptor source a C runtime descriptor, a handle source a
// Windows HANDLE; each stays with the object for as long as the source
// does.
class OpenedFile {
 public:
  OpenedFile(const std::string& path, OpenedBy way);

  Opened& opened() { return opened_; }
  tesvarov_source* source() { return opened_.source.get(); }

 private:
  // Declared before the source, so that they outlive it.
  Bytes bytes_;
  std::unique_ptr<CrtDescriptor> descriptor_;
#ifdef _WIN32
  std::unique_ptr<SystemHandle> handle_;
#endif
  Opened opened_;
};

Opened OpenPath(const std::string& path);
Opened OpenMemory(const Bytes& bytes, const char* name = nullptr);

// A buffer the library handed out, copied.
Bytes Take(uint8_t* buffer, size_t size);

}  // namespace tesvarov::testing
