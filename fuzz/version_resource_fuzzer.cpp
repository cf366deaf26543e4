// The version resource reader on any bytes: whatever it makes of them stays
// within them, and the table chosen for any language is one of those read.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "formats/version_resource.h"
#include "fuzz/fuzz_finding.h"
#include "iconengine/utf8_text.h"

namespace {

using tesvarov::formats::VersionResource;
using tesvarov::formats::VersionStringTable;

std::string CheckRead(const VersionResource& resource, size_t size) {
  // Every character read took one byte at least (two in the 32-bit
  // format), and every translation four.
  uint64_t characters = 0;
  for (const VersionStringTable& table : resource.tables) {
    characters += table.key.size();
    for (const auto& string : table.strings) {
      characters += string.key.size() + string.value.size();
      if (tesvarov::iconengine::Utf8FromUtf16(string.value).size() > string.value.size() * 3) {
        return "a text grew beyond three bytes a character in UTF-8";
      }
    }
  }
  if (characters > size) return "more characters read than there are bytes";
  if (resource.translations.size() * 4 > size) return "more translations than bytes for them";
  constexpr uint16_t kLanguages[] = {0x0000, 0x0409, 0x0407, 0x0804, 0x0411, 0xFFFF};
  for (uint16_t language : kLanguages) {
    const VersionStringTable* chosen = ChooseStringTable(resource, language);
    if (chosen == nullptr) {
      if (!resource.tables.empty()) return "no table chosen among several";
      continue;
    }
    if (chosen < resource.tables.data() ||
        chosen >= resource.tables.data() + resource.tables.size()) {
      return "a table chosen that is not among those read";
    }
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const tesvarov::formats::ByteView bytes(std::span<const uint8_t>(data, size));
  const std::optional<VersionResource> resource = VersionResource::Parse(bytes);
  if (resource) tesvarov::fuzz::ReportIfFinding(CheckRead(*resource, size));
  return 0;
}
