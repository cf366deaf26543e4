#include "platform/modulefile/module_file.h"

#include "formats/byte_view.h"
#include "platform/modulefile/bounded_file.h"
#include "platform/modulefile/ne_module.h"
#include "platform/modulefile/pe_module.h"

namespace tesvarov::platform::modulefile {
namespace {

constexpr uint32_t kDosHeaderSize = 0x40;
constexpr uint32_t kNewHeaderOffsetAt = 0x3C;

// Opens the file and reads the DOS header, which says where the newer
// header is; both formats begin with "MZ".
bool OpenDosModule(const char* path, FileHandle* file, uint64_t* size, uint32_t* newHeader) {
  *file = CurrentPlatform().OpenForSharedReading(path);
  if (!*file || !(*file)->Size(size)) return false;
  uint8_t dos[kDosHeaderSize];
  uint32_t done = 0;
  if (*size < kDosHeaderSize || !(*file)->ReadAt(0, dos, sizeof dos, &done) || done != sizeof dos) {
    return false;
  }
  const formats::ByteView header(dos);
  if (!header.Matches(0, "MZ")) return false;
  *newHeader = header.Le32(kNewHeaderOffsetAt).value_or(0);
  return true;
}

ModuleHandle Open(const char* path, bool neOnly) {
  FileHandle file;
  uint64_t size = 0;
  uint32_t newHeader = 0;
  if (!OpenDosModule(path, &file, &size, &newHeader)) return nullptr;
  BoundedFile bounded(std::move(file), size);
  uint8_t signature[2];
  if (!bounded.ReadExactlyAt(newHeader, signature, sizeof signature)) return nullptr;
  if (formats::ByteView(signature).Matches(0, "NE")) {
    return OpenNeModule(std::move(bounded), newHeader);
  }
  if (neOnly) return nullptr;
  return OpenPeModule(std::move(bounded), newHeader);
}

}  // namespace

ModuleHandle OpenModuleFile(const char* path) { return Open(path, false); }

ModuleHandle OpenNeModuleFile(const char* path) { return Open(path, true); }

}  // namespace tesvarov::platform::modulefile
