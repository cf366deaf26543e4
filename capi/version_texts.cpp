// A module's own name and version, from the version resource the source's
// module holds, read once and kept with the source.
#include <cstring>

#include "capi/failure_status.h"
#include "capi/handed_out.h"
#include "capi/source_handle.h"
#include "iconengine/version_info.h"
#include "tesvarov/tesvarov.h"

using tesvarov::capi::CopyOut;
using tesvarov::capi::Report;
using tesvarov::capi::SourceVersion;
namespace iconengine = tesvarov::iconengine;
namespace platform = tesvarov::platform;

namespace {

// The field of the version, none for a field the API does not know.
std::optional<const std::optional<std::string>*> FieldOf(const iconengine::VersionInfo& version,
                                                         tesvarov_version_field field,
                                                         std::optional<std::string>* shown) {
  // The display name is computed rather than stored, so it is written into the caller's `shown`
  // and a pointer to that is returned. The other fields point into `version` itself, so the result
  // lives only as long as both of them.
  switch (field) {
    case TESVAROV_VERSION_DISPLAY_NAME:
      *shown = version.DisplayName();
      return shown;
    case TESVAROV_VERSION_FILE_DESCRIPTION:
      return &version.fileDescription;
    case TESVAROV_VERSION_PRODUCT_NAME:
      return &version.productName;
    case TESVAROV_VERSION_COMPANY_NAME:
      return &version.companyName;
    case TESVAROV_VERSION_FILE_VERSION:
      return &version.fileVersion;
    case TESVAROV_VERSION_PRODUCT_VERSION:
      return &version.productVersion;
  }
  // Reached for a field value that is none of the cases above; the caller turns this into an
  // invalid argument.
  return std::nullopt;
}

}  // namespace

// Hands out one version text as a zero-terminated copy made by CopyOut. A field the resource
// lacks, or a source without a version resource, still reports OK but leaves *text null.
tesvarov_status tesvarov_version_text(tesvarov_source* source, tesvarov_version_field field,
                                      char** text, tesvarov_failure* failure) {
  // Cleared first, so the caller finds null on every failing return.
  if (text != nullptr) *text = nullptr;
  if (source == nullptr || text == nullptr) return Report(failure, TESVAROV_INVALID_ARGUMENT);
  const platform::Result<const std::optional<iconengine::VersionInfo>*> read =
      SourceVersion(*source);
  if (!read) return Report(failure, read.failure());
  const std::optional<iconengine::VersionInfo>& version = **read;
  std::optional<std::string> shown;
  std::optional<const std::optional<std::string>*> value;
  if (version) {
    value = FieldOf(*version, field, &shown);
  } else if (field >= TESVAROV_VERSION_DISPLAY_NAME && field <= TESVAROV_VERSION_PRODUCT_VERSION) {
    // Without a version resource, a field within the range answers as absent text, while a field
    // outside it still fails below.
    static const std::optional<std::string> kNone;
    value = &kNone;
  }
  if (!value) return Report(failure, TESVAROV_INVALID_ARGUMENT);
  // The field is known but has no text: success, with *text left null.
  if (!**value) return Report(failure, TESVAROV_OK);
  // The three dereferences unwrap, in turn, FieldOf's optional, the pointer it held and the
  // optional text.
  const std::string& found = ***value;
  // The text with its terminating zero.
  uint8_t* copy = CopyOut(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(found.c_str()), found.size() + 1));
  if (copy == nullptr) return Report(failure, TESVAROV_OUT_OF_MEMORY);
  *text = reinterpret_cast<char*>(copy);
  return Report(failure, TESVAROV_OK);
}

// Fills in the fixed version numbers, language and code page; has_version and has_fixed tell the
// caller which of these hold values.
tesvarov_status tesvarov_version_numbers_of(tesvarov_source* source,
                                            tesvarov_version_numbers* numbers,
                                            tesvarov_failure* failure) {
  // Zeroed first, so has_version and has_fixed read 0 on every early return.
  if (numbers != nullptr) *numbers = tesvarov_version_numbers{};
  if (source == nullptr || numbers == nullptr) return Report(failure, TESVAROV_INVALID_ARGUMENT);
  const platform::Result<const std::optional<iconengine::VersionInfo>*> read =
      SourceVersion(*source);
  if (!read) return Report(failure, read.failure());
  const std::optional<iconengine::VersionInfo>& version = **read;
  if (!version) return Report(failure, TESVAROV_OK);
  numbers->has_version = 1;
  // Both fixed versions are needed; with either one missing, both arrays stay zero and has_fixed
  // stays 0.
  if (version->fixedFileVersion && version->fixedProductVersion) {
    numbers->has_fixed = 1;
    std::memcpy(numbers->file_version, version->fixedFileVersion->parts,
                sizeof numbers->file_version);
    std::memcpy(numbers->product_version, version->fixedProductVersion->parts,
                sizeof numbers->product_version);
  }
  numbers->language = version->language;
  numbers->code_page = version->codePage;
  return Report(failure, TESVAROV_OK);
}
