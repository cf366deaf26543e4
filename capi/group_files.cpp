// A group as the bytes of the files the engine writes: an .ico file of the
// whole group, a .bmp file of its first image, written into memory
// (WriteGroupFile to a MemorySink) and handed to the caller as they are.
#include "capi/failure_status.h"
#include "capi/group_file.h"
#include "capi/handed_out.h"
#include "capi/source_handle.h"
#include "platform/memory_sink.h"
#include "tesvarov/tesvarov.h"

using tesvarov::capi::ClearOut;
using tesvarov::capi::FindGroup;
using tesvarov::capi::GroupFile;
using tesvarov::capi::HandOut;
using tesvarov::capi::Report;
namespace iconengine = tesvarov::iconengine;
namespace platform = tesvarov::platform;

namespace {

tesvarov_status HandOutGroupFile(tesvarov_source* source, size_t group, GroupFile file,
                                 uint8_t** bytes, size_t* size, tesvarov_failure* failure) {
  ClearOut(bytes, size);
  if (bytes == nullptr || size == nullptr) return Report(failure, TESVAROV_INVALID_ARGUMENT);
  tesvarov_status status = TESVAROV_OK;
  const iconengine::IconImageSet* set = FindGroup(source, group, failure, &status);
  if (set == nullptr) return status;
  platform::MemorySink written;
  if (const platform::Status wrote = WriteGroupFile(file, *set, written); !wrote) {
    return Report(failure, wrote.failure());
  }
  return HandOut(written, bytes, size, failure);
}

}  // namespace

tesvarov_status tesvarov_group_ico(tesvarov_source* source, size_t group, uint8_t** bytes,
                                   size_t* size, tesvarov_failure* failure) {
  return HandOutGroupFile(source, group, GroupFile::kIco, bytes, size, failure);
}

tesvarov_status tesvarov_group_bmp(tesvarov_source* source, size_t group, uint8_t** bytes,
                                   size_t* size, tesvarov_failure* failure) {
  return HandOutGroupFile(source, group, GroupFile::kBmp, bytes, size, failure);
}
