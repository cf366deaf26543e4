// A group as the bytes of the files the engine writes: an .ico file of the
// whole group, a .bmp file of its first image. The engine's own writers
// write them, into memory (CapturedOutput).
#include "capi/captured_output.h"
#include "capi/failure_status.h"
#include "capi/handed_out.h"
#include "capi/source_handle.h"
#include "iconengine/bmp_file_writer.h"
#include "iconengine/ico_file_writer.h"
#include "tesvarov/tesvarov.h"

using tesvarov::capi::CapturedOutput;
using tesvarov::capi::ClearOut;
using tesvarov::capi::FindGroup;
using tesvarov::capi::Report;
namespace iconengine = tesvarov::iconengine;
namespace platform = tesvarov::platform;

namespace {

// The name the writers are given; nothing is written under it but memory.
constexpr const char* kCapturedName = "captured";

// Hands the file the writer put in place to the caller.
tesvarov_status HandOutWritten(const platform::Status& written, CapturedOutput& output,
                               uint8_t** bytes, size_t* size, tesvarov_failure* failure) {
  if (!written) return Report(failure, written.failure());
  *bytes = output.TakeFile(size);
  if (*bytes == nullptr) return Report(failure, TESVAROV_OUT_OF_MEMORY);
  return Report(failure, TESVAROV_OK);
}

}  // namespace

tesvarov_status tesvarov_group_ico(tesvarov_source* source, size_t group, uint8_t** bytes,
                                   size_t* size, tesvarov_failure* failure) {
  ClearOut(bytes, size);
  if (bytes == nullptr || size == nullptr) return Report(failure, TESVAROV_INVALID_ARGUMENT);
  tesvarov_status status = TESVAROV_OK;
  const iconengine::IconImageSet* set = FindGroup(source, group, failure, &status);
  if (set == nullptr) return status;
  CapturedOutput output;
  const platform::Status written = iconengine::WriteIcoFile(output, *set, kCapturedName);
  return HandOutWritten(written, output, bytes, size, failure);
}

tesvarov_status tesvarov_group_bmp(tesvarov_source* source, size_t group, uint8_t** bytes,
                                   size_t* size, tesvarov_failure* failure) {
  ClearOut(bytes, size);
  if (bytes == nullptr || size == nullptr) return Report(failure, TESVAROV_INVALID_ARGUMENT);
  tesvarov_status status = TESVAROV_OK;
  const iconengine::IconImageSet* set = FindGroup(source, group, failure, &status);
  if (set == nullptr) return status;
  if (set->imageCount == 0) return Report(failure, TESVAROV_NO_IMAGE);
  CapturedOutput output;
  const platform::Status written = iconengine::WriteBmpFile(output, kCapturedName, set->images[0]);
  return HandOutWritten(written, output, bytes, size, failure);
}
