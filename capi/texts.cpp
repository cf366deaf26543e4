// The version, the words for statuses and failures, and the release of
// buffers handed out.
#include <cstdlib>
#include <string>

#include "capi/handed_out.h"
#include "imaging/render_failure.h"
#include "platform/failure_text.h"
#include "tesvarov/tesvarov.h"

namespace imaging = tesvarov::imaging;
namespace platform = tesvarov::platform;

namespace {

#define TESVAROV_TEXT_OF(value) #value
#define TESVAROV_VERSION_TEXT(major, minor, patch) \
  TESVAROV_TEXT_OF(major) "." TESVAROV_TEXT_OF(minor) "." TESVAROV_TEXT_OF(patch)

// The library's version is the header's it was built with.
constexpr const char* kVersion =
    TESVAROV_VERSION_TEXT(TESVAROV_VERSION_MAJOR, TESVAROV_VERSION_MINOR, TESVAROV_VERSION_PATCH);

}  // namespace

const char* tesvarov_version(void) { return kVersion; }

const char* tesvarov_status_text(tesvarov_status status) {
  switch (status) {
    case TESVAROV_OK:
      return "success";
    case TESVAROV_INVALID_ARGUMENT:
      return "an argument is not valid";
    case TESVAROV_CANNOT_OPEN:
      return "the file cannot be opened";
    case TESVAROV_NOT_FOUND:
      return "there is no file of that name";
    case TESVAROV_ACCESS_DENIED:
      return "access to the file is denied";
    case TESVAROV_IN_USE:
      return "the file is in use by another program";
    case TESVAROV_IS_FOLDER:
      return "it is a folder, not a file";
    case TESVAROV_READ_FAILED:
      return "the file cannot be read";
    case TESVAROV_OUT_OF_MEMORY:
      return "there is not enough memory";
    case TESVAROV_NOT_AN_ICON_SOURCE:
      return "neither an icon file nor a Windows module";
    case TESVAROV_TRUNCATED:
      return "the bytes are cut short";
    case TESVAROV_BAD_SIGNATURE:
      return "a signature or magic number is wrong";
    case TESVAROV_BAD_HEADER:
      return "a header field is out of its range";
    case TESVAROV_DIRECTORY_LOOP:
      return "a resource directory overlaps or loops";
    case TESVAROV_TOO_LARGE:
      return "it is larger than a file, group or image may be";
    case TESVAROV_NO_ICON:
      return "the module has no icon";
    case TESVAROV_NO_SUCH_RESOURCE:
      return "an icon group names an image the module lacks";
    case TESVAROV_NO_IMAGE:
      return "there is no image to give";
    case TESVAROV_CANNOT_DRAW:
      return "the image cannot be drawn";
    case TESVAROV_NO_PNG_LIBRARY:
      return "the PNG library cannot be loaded";
    case TESVAROV_CANNOT_ENCODE:
      return "the image cannot be encoded as PNG";
    case TESVAROV_UNSUPPORTED:
      return "this build does not offer it";
    case TESVAROV_WRITE_FAILED:
      return "the output cannot be written";
  }
  return "an unknown failure";
}

char* tesvarov_failure_text(const tesvarov_failure* failure) {
  const tesvarov_failure told =
      failure != nullptr ? *failure : tesvarov_failure{TESVAROV_INVALID_ARGUMENT, 0, 0};
  std::string text = tesvarov_status_text(told.status);
  if (told.status == TESVAROV_CANNOT_DRAW && told.detail != 0) {
    text += ": ";
    text += imaging::RenderFailureText(static_cast<imaging::RenderFailure>(told.detail));
  }
  if (told.system_code != 0) {
    text += " (" + platform::SystemErrorText(told.system_code) + ")";
  }
  // With its terminating zero.
  return reinterpret_cast<char*>(
      tesvarov::capi::CopyOut({reinterpret_cast<const uint8_t*>(text.c_str()), text.size() + 1}));
}

void tesvarov_free(void* buffer) { std::free(buffer); }
