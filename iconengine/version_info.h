// A module's own name and version as Windows shows them: the texts of the
// version resource's string table that Windows' shell picks for the user's
// language (formats::ChooseStringTable says how), and the fixed numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/result.h"

namespace tesvarov::iconengine {

struct VersionNumbers {
  uint16_t parts[4] = {};  // major, minor, build, revision
};

struct VersionInfo {
  // The chosen table's key, "040904B0", and what it stands for; empty when
  // the resource has no string table.
  std::string table;
  uint16_t language = 0;
  uint16_t codePage = 0;
  // The texts in UTF-8, none where the table lacks the string.
  std::optional<std::string> fileDescription;
  std::optional<std::string> productName;
  std::optional<std::string> companyName;
  std::optional<std::string> fileVersion;
  std::optional<std::string> productVersion;
  // From VS_FIXEDFILEINFO, none when it is missing or its signature wrong.
  std::optional<VersionNumbers> fixedFileVersion;
  std::optional<VersionNumbers> fixedProductVersion;

  // The name a menu entry or a window shows for the program: the file
  // description, else the product name; none when it has neither (or only
  // blank ones).
  std::optional<std::string> DisplayName() const;
};

// The version resource (RT_VERSION 1, VS_VERSION_INFO) of a module read as
// data, with the strings chosen for the user's interface language
// (platform::UserInterfaceLanguage()). None when the module has no version
// resource; kTruncated or kBadSignature when it has one that cannot be read,
// else the module's failure to load it.
platform::Result<std::optional<VersionInfo>> ReadVersionInfo(platform::Module& module);

// The same for a chosen interface language.
platform::Result<std::optional<VersionInfo>> ReadVersionInfo(platform::Module& module,
                                                             uint16_t userLanguage);

// "1.2.3.4".
std::string VersionText(const VersionNumbers& numbers);

}  // namespace tesvarov::iconengine
