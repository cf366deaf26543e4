/*
 * Loads a module's version resource, parses it, and copies into a VersionInfo its fixed numbers
 * and five texts of the string table chosen for an interface language, converting them with
 * Utf8FromUtf16. A missing resource is a success with no value, so callers can tell absence from a
 * failed read. VersionText and DisplayName then format what was read.
 */
#include "iconengine/version_info.h"

#include "formats/version_resource.h"
#include "iconengine/utf8_text.h"
#include "platform/user_language.h"

namespace tesvarov::iconengine {
namespace {

using platform::FailureKind;
using platform::FailureOf;

// VS_VERSION_INFO, the name under which the loader and GetFileVersionInfo
// look the resource up.
constexpr uint16_t kVersionResourceId = 1;

// None only when the table lacks the key; a present but empty value becomes an empty string.
std::optional<std::string> Field(const formats::VersionStringTable& table,
                                 std::u16string_view key) {
  const std::u16string* value = table.Find(key);
  if (value == nullptr) return std::nullopt;
  return Utf8FromUtf16(*value);
}

VersionNumbers NumbersOf(const uint16_t (&parts)[4]) {
  VersionNumbers numbers;
  for (int i = 0; i < 4; ++i) numbers.parts[i] = parts[i];
  return numbers;
}

// Also true for an empty string, since find_first_not_of then finds nothing.
bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

std::optional<std::string> VersionInfo::DisplayName() const {
  // The file description wins; a missing or blank one falls through to the product name.
  for (const std::optional<std::string>* name : {&fileDescription, &productName}) {
    if (*name && !IsBlank(**name)) return **name;
  }
  return std::nullopt;
}

platform::Result<std::optional<VersionInfo>> ReadVersionInfo(platform::Module& module) {
  return ReadVersionInfo(module, platform::UserInterfaceLanguage());
}

platform::Result<std::optional<VersionInfo>> ReadVersionInfo(platform::Module& module,
                                                             uint16_t userLanguage) {
  const platform::Result<std::span<const uint8_t>> bytes = module.LoadResourceBytes(
      platform::ResourceType::kVersion, platform::ResourceName::FromId(kVersionResourceId));
  if (!bytes) {
    const FailureKind kind = bytes.failure().kind;
    // Either kind means the module has no version resource, which is no error here.
    if (kind == FailureKind::kNoResources || kind == FailureKind::kNoSuchResource) {
      return std::optional<VersionInfo>();
    }
    return bytes.failure();
  }
  formats::VersionResourceProblem problem = formats::VersionResourceProblem::kTruncated;
  const std::optional<formats::VersionResource> resource =
      formats::VersionResource::Parse(formats::ByteView(*bytes), &problem);
  if (!resource) {
    // Every parse problem other than a bad signature is reported as kTruncated.
    return FailureOf(problem == formats::VersionResourceProblem::kBadSignature
                         ? FailureKind::kBadSignature
                         : FailureKind::kTruncated);
  }
  VersionInfo info;
  if (resource->fixed) {
    info.fixedFileVersion = NumbersOf(resource->fixed->fileVersion);
    info.fixedProductVersion = NumbersOf(resource->fixed->productVersion);
  }
  // Without a chosen table the texts stay none, and the table, language and code page keep their
  // empty and zero defaults.
  if (const formats::VersionStringTable* table = ChooseStringTable(*resource, userLanguage)) {
    info.table = Utf8FromUtf16(table->key);
    // A language or code page the table does not give becomes 0.
    info.language = table->language.value_or(0);
    info.codePage = table->codePage.value_or(0);
    info.fileDescription = Field(*table, u"FileDescription");
    info.productName = Field(*table, u"ProductName");
    info.companyName = Field(*table, u"CompanyName");
    info.fileVersion = Field(*table, u"FileVersion");
    info.productVersion = Field(*table, u"ProductVersion");
  }
  return std::optional<VersionInfo>(std::move(info));
}

std::string VersionText(const VersionNumbers& numbers) {
  std::string text;
  for (int i = 0; i < 4; ++i) {
    if (i != 0) text += '.';
    text += std::to_string(numbers.parts[i]);
  }
  return text;
}

}  // namespace tesvarov::iconengine
