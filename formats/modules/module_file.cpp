#include "formats/modules/module_file.h"

#include "formats/byte_view.h"
#include "formats/dos_header.h"
#include "formats/modules/bounded_file.h"
#include "formats/modules/ne_module.h"
#include "formats/modules/pe_module.h"
#include "formats/ne_layout.h"

namespace tesvarov::platform::modulefile {
namespace {

// A module file past its DOS header: the file, where the newer header is,
// and whether that header is an NE one.
struct NewHeader {
  BoundedFile file;
  uint32_t offset = 0;
  bool isNe = false;
};

// Both formats begin with a DOS header, "MZ", which says where the newer
// header is. A newer header that is not "NE" is for the caller to read.
Result<NewHeader> FindNewHeader(FileHandle file) {
  if (!file) return FailureOf(FailureKind::kCannotOpen);
  const Result<uint64_t> size = file->Size();
  if (!size) return size.failure();
  BoundedFile bounded(std::move(file), *size);
  uint8_t dos[formats::kDosHeaderSize];
  if (Status read = bounded.ReadSignedAt(formats::kDosMagicOffset, dos, formats::kDosMagic);
      !read) {
    return read.failure();
  }
  const uint32_t offset = formats::ByteView(dos).Le32(formats::kNewHeaderOffsetAt).value_or(0);
  uint8_t signature[formats::kNeSignature.size()];
  const Status ne = bounded.ReadSignedAt(offset, signature, formats::kNeSignature);
  if (!ne && ne.failure().kind != FailureKind::kBadSignature) return ne.failure();
  return NewHeader{std::move(bounded), offset, ne.ok()};
}

}  // namespace

Result<ModuleHandle> OpenModuleFile(FileHandle file, TextEncoding names) {
  Result<NewHeader> found = FindNewHeader(std::move(file));
  if (!found) return found.failure();
  if (found->isNe) return OpenNeModule(std::move(found->file), found->offset);
  return OpenPeModule(std::move(found->file), found->offset, names);
}

// Kept apart from the PE reader, so that a program that reads only NE
// modules this way (the Windows one: its loader reads PE modules) does
// not carry it.
Result<ModuleHandle> OpenNeModuleFile(FileHandle file) {
  Result<NewHeader> found = FindNewHeader(std::move(file));
  if (!found) return found.failure();
  if (!found->isNe) return FailureOf(FailureKind::kBadSignature);
  return OpenNeModule(std::move(found->file), found->offset);
}

}  // namespace tesvarov::platform::modulefile
