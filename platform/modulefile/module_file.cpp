/*
 * Reads the DOS header of a file, follows its pointer to the newer header, and opens an NE module
 * when the "NE" signature is there. Otherwise it opens a PE module. Every read goes through a
 * BoundedFile limited to the file's reported size. The neOnly flag stops before the PE attempt, so
 * OpenNeModuleFile accepts NE modules only.
 */
#include "platform/modulefile/module_file.h"

#include "formats/byte_view.h"
#include "formats/dos_header.h"
#include "formats/ne_layout.h"
#include "platform/modulefile/bounded_file.h"
#include "platform/modulefile/ne_module.h"
#include "platform/modulefile/pe_module.h"

namespace tesvarov::platform::modulefile {
namespace {

// Both formats begin with a DOS header, "MZ", which says where the newer
// header is.
Result<ModuleHandle> Open(FileHandle file, bool neOnly) {
  // An empty handle is reported as kCannotOpen before any read.
  if (!file) return FailureOf(FailureKind::kCannotOpen);
  const Result<uint64_t> size = file->Size();
  if (!size) return size.failure();
  // All later reads are bounded by this size, so offsets taken from the file cannot reach past its
  // end.
  BoundedFile bounded(std::move(file), *size);
  uint8_t dos[formats::kDosHeaderSize];
  if (Status read = bounded.ReadSignedAt(formats::kDosMagicOffset, dos, formats::kDosMagic);
      !read) {
    return read.failure();
  }
  // The 32-bit offset of the newer header; 0 when it cannot be read.
  const uint32_t newHeader = formats::ByteView(dos).Le32(formats::kNewHeaderOffsetAt).value_or(0);
  uint8_t signature[formats::kNeSignature.size()];
  const Status ne = bounded.ReadSignedAt(newHeader, signature, formats::kNeSignature);
  if (ne) return OpenNeModule(std::move(bounded), newHeader);
  // Only a signature mismatch moves on to PE. A failed read, or an NE-only request, ends here.
  if (ne.failure().kind != FailureKind::kBadSignature || neOnly) return ne.failure();
  return OpenPeModule(std::move(bounded), newHeader);
}

}  // namespace

Result<ModuleHandle> OpenModuleFile(FileHandle file) { return Open(std::move(file), false); }

Result<ModuleHandle> OpenNeModuleFile(FileHandle file) { return Open(std::move(file), true); }

}  // namespace tesvarov::platform::modulefile
