// A group as the bytes of the files the engine writes: an .ico file of the
// whole group, a .bmp file of its first image. The engine's own writers
// write them, into memory (CapturedOutput).
#include "capi/captured_output.h"
#include "capi/failure_status.h"
#include "capi/handed_out.h"
#include "capi/source_handle.h"
#include "iconengine/bmp_file_writer.h"
#include "iconengine/ico_file_writer.h"
#include "platform/failure.h"
#include "tesvarov/tesvarov.h"

using tesvarov::capi::CapturedOutput;
using tesvarov::capi::ClearOut;
using tesvarov::capi::FindGroup;
using tesvarov::capi::Report;
namespace iconengine = tesvarov::iconengine;
namespace imaging = tesvarov::imaging;
namespace platform = tesvarov::platform;

namespace {

// The name the writers are given; nothing is written under it but memory.
constexpr const char* kCapturedName = "captured";

// Writes the group with `write` into memory and hands the file to the
// caller; `write` answers the writer's status.
template <typename Write>
tesvarov_status HandOutGroupFile(tesvarov_source* source, size_t group, uint8_t** bytes,
                                 size_t* size, tesvarov_failure* failure, Write write) {
  ClearOut(bytes, size);
  if (bytes == nullptr || size == nullptr) return Report(failure, TESVAROV_INVALID_ARGUMENT);
  tesvarov_status status = TESVAROV_OK;
  const iconengine::IconImageSet* set = FindGroup(source, group, failure, &status);
  if (set == nullptr) return status;
  CapturedOutput output;
  const platform::Status written = write(output, *set);
  if (!written) return Report(failure, written.failure());
  *bytes = output.TakeFile(size);
  if (*bytes == nullptr) return Report(failure, TESVAROV_OUT_OF_MEMORY);
  return Report(failure, TESVAROV_OK);
}

}  // namespace

tesvarov_status tesvarov_group_ico(tesvarov_source* source, size_t group, uint8_t** bytes,
                                   size_t* size, tesvarov_failure* failure) {
  return HandOutGroupFile(source, group, bytes, size, failure,
                          [](CapturedOutput& output, const iconengine::IconImageSet& set) {
                            return iconengine::WriteIcoFile(output, set, kCapturedName);
                          });
}

tesvarov_status tesvarov_group_bmp(tesvarov_source* source, size_t group, uint8_t** bytes,
                                   size_t* size, tesvarov_failure* failure) {
  return HandOutGroupFile(
      source, group, bytes, size, failure,
      [](CapturedOutput& output, const iconengine::IconImageSet& set) -> platform::Status {
        // A group without images has no first image: as when the best
        // image is asked of it.
        if (set.imageCount == 0) return platform::FailureOf(platform::FailureKind::kNoImages);
        return iconengine::WriteBmpFile(output, kCapturedName, set.images[0]);
      });
}
