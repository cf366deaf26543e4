#include "platform/modulefile/module_file.h"

#include "formats/byte_view.h"
#include "platform/modulefile/bounded_file.h"
#include "platform/modulefile/ne_module.h"
#include "platform/modulefile/pe_module.h"

namespace tesvarov::platform::modulefile {
namespace {

constexpr uint32_t kDosHeaderSize = 0x40;
constexpr uint32_t kNewHeaderOffsetAt = 0x3C;

// Both formats begin with a DOS header, "MZ", which says where the newer
// header is.
ModuleHandle Open(const char* path, bool neOnly) {
  FileHandle file = CurrentPlatform().OpenForSharedReading(path);
  uint64_t size = 0;
  if (!file || !file->Size(&size)) return nullptr;
  BoundedFile bounded(std::move(file), size);
  uint8_t dos[kDosHeaderSize];
  if (!bounded.ReadSignedAt(0, dos, "MZ")) return nullptr;
  const uint32_t newHeader = formats::ByteView(dos).Le32(kNewHeaderOffsetAt).value_or(0);
  uint8_t signature[2];
  if (bounded.ReadSignedAt(newHeader, signature, "NE")) {
    return OpenNeModule(std::move(bounded), newHeader);
  }
  if (neOnly) return nullptr;
  return OpenPeModule(std::move(bounded), newHeader);
}

}  // namespace

ModuleHandle OpenModuleFile(const char* path) { return Open(path, false); }

ModuleHandle OpenNeModuleFile(const char* path) { return Open(path, true); }

}  // namespace tesvarov::platform::modulefile
