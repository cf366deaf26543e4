// The version, the words for statuses and failures, and the release of
// buffers handed out.
#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "capi/failure_status.h"
#include "capi/handed_out.h"
#include "platform/failure_text.h"
#include "tesvarov/tesvarov.h"

namespace capi = tesvarov::capi;
namespace platform = tesvarov::platform;

namespace {

#define TESVAROV_TEXT_OF(value) #value
#define TESVAROV_VERSION_TEXT(major, minor, patch) \
  TESVAROV_TEXT_OF(major) "." TESVAROV_TEXT_OF(minor) "." TESVAROV_TEXT_OF(patch)

// The library's version is the header's it was built with.
constexpr const char* kVersion =
    TESVAROV_VERSION_TEXT(TESVAROV_VERSION_MAJOR, TESVAROV_VERSION_MINOR, TESVAROV_VERSION_PATCH);

constexpr const char* kUnknown = "an unknown failure";
// Every status this version knows is below it.
constexpr size_t kStatusCount = static_cast<size_t>(TESVAROV_BROKEN_INSTALLER) + 1;

// "the file does not exist": the status's kind said of what it concerns.
std::string StatusSentence(tesvarov_status status) {
  if (status == TESVAROV_OK) return "success";
  const std::optional<platform::FailureKind> kind = capi::KindOfStatus(status);
  if (!kind) return kUnknown;
  return platform::FailureMessage(platform::GenericSubject(*kind), platform::FailureOf(*kind));
}

}  // namespace

const char* tesvarov_version(void) { return kVersion; }

const char* tesvarov_status_text(tesvarov_status status) {
  // Worded once, as the engine words its failures, and kept for the
  // library's life.
  static const std::array<std::string, kStatusCount> kTexts = [] {
    std::array<std::string, kStatusCount> texts;
    for (size_t known = 0; known < kStatusCount; ++known) {
      texts[known] = StatusSentence(static_cast<tesvarov_status>(known));
    }
    return texts;
  }();
  const auto index = static_cast<size_t>(status);
  if (index >= kStatusCount) return kUnknown;
  return kTexts[index].c_str();
}

char* tesvarov_failure_text(const tesvarov_failure* failure) {
  const tesvarov_failure told =
      failure != nullptr ? *failure : tesvarov_failure{TESVAROV_INVALID_ARGUMENT, 0, 0};
  const std::optional<platform::FailureKind> kind = capi::KindOfStatus(told.status);
  const std::string text =
      kind ? platform::FailureMessage(
                 platform::GenericSubject(*kind),
                 platform::Failure{*kind, told.system_code, static_cast<uint16_t>(told.detail)})
           : tesvarov_status_text(told.status);
  // With its terminating zero.
  return reinterpret_cast<char*>(
      capi::CopyOut({reinterpret_cast<const uint8_t*>(text.c_str()), text.size() + 1}));
}

void tesvarov_free(void* buffer) { std::free(buffer); }
