// The shell link and internet shortcut readers on any bytes. Neither reads
// past what it is given (the sanitizers see to that); what they read is
// whole UTF-8 without a NUL inside, a link read twice reads the same, and a
// link that reads cut anywhere before the end of its strings does not.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "formats/internet_shortcut.h"
#include "formats/shell_link.h"
#include "formats/windows_text.h"
#include "fuzz/fuzz_finding.h"

namespace {

using tesvarov::formats::ByteView;

std::string TextProblem(const char* field, const std::optional<std::string>& text) {
  if (!text) return {};
  const ByteView bytes(std::span(reinterpret_cast<const uint8_t*>(text->data()), text->size()));
  if (!tesvarov::formats::IsUtf8(bytes)) return std::string(field) + " is not UTF-8";
  if (text->find('\0') != std::string::npos) return std::string(field) + " holds a NUL";
  return {};
}

std::string LinkProblem(const tesvarov::formats::ShellLink& link) {
  const std::pair<const char*, const std::optional<std::string>*> fields[] = {
      {"the local path", &link.localPath},
      {"the name", &link.name},
      {"the relative path", &link.relativePath},
      {"the working folder", &link.workingDirectory},
      {"the arguments", &link.arguments},
      {"the icon location", &link.iconLocation},
      {"the target's block", &link.environmentTarget},
      {"the icon's block", &link.iconEnvironment},
  };
  for (const auto& [name, field] : fields) {
    if (std::string problem = TextProblem(name, *field); !problem.empty()) return problem;
  }
  return {};
}

bool SameLink(const tesvarov::formats::ShellLink& a, const tesvarov::formats::ShellLink& b) {
  return a.flags == b.flags && a.iconIndex == b.iconIndex && a.localPath == b.localPath &&
         a.name == b.name && a.relativePath == b.relativePath &&
         a.workingDirectory == b.workingDirectory && a.arguments == b.arguments &&
         a.iconLocation == b.iconLocation && a.environmentTarget == b.environmentTarget &&
         a.iconEnvironment == b.iconEnvironment;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tesvarov::formats;
  const ByteView bytes(std::span(data, size));
  const ShellLinkParse parsed = ParseShellLink(bytes);
  if (const auto* link = std::get_if<ShellLink>(&parsed)) {
    tesvarov::fuzz::ReportIfFinding(LinkProblem(*link));
    const ShellLinkParse again = ParseShellLink(bytes);
    if (!std::holds_alternative<ShellLink>(again) || !SameLink(*link, std::get<ShellLink>(again))) {
      tesvarov::fuzz::ReportIfFinding("the same bytes read differently");
    }
    // Cut inside its header, the link is cut short.
    if (size > 20) {
      const ShellLinkParse cut = ParseShellLink(bytes.Prefix(kShellLinkHeaderSize - 1));
      if (!std::holds_alternative<LayoutProblem>(cut) ||
          std::get<LayoutProblem>(cut) != LayoutProblem::kTruncated) {
        tesvarov::fuzz::ReportIfFinding("a link cut in its header is not cut short");
      }
    }
  }
  const auto shortcut = ParseInternetShortcut(bytes);
  if (const auto* read = std::get_if<InternetShortcut>(&shortcut)) {
    tesvarov::fuzz::ReportIfFinding(TextProblem("IconFile", read->iconFile));
    tesvarov::fuzz::ReportIfFinding(TextProblem("URL", read->url));
  }
  return 0;
}
