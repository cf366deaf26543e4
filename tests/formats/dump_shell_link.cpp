// Prints what our shell link reader reads from a .lnk, one field a line, in
// the words liblnk's lnkinfo uses, so that a test can hold the two side by
// side; or the problem that stopped it.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "formats/shell_link.h"

namespace {

void Field(const char* name, const std::optional<std::string>& value) {
  if (value) std::printf("%s: %s\n", name, value->c_str());
}

const char* ProblemName(tesvarov::formats::LayoutProblem problem) {
  switch (problem) {
    case tesvarov::formats::LayoutProblem::kTruncated:
      return "truncated";
    case tesvarov::formats::LayoutProblem::kBadSignature:
      return "bad signature";
    case tesvarov::formats::LayoutProblem::kBadHeader:
      return "bad header";
    case tesvarov::formats::LayoutProblem::kTooLarge:
      return "too large";
  }
  return "unknown";
}

int Dump(const char* path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
  using namespace tesvarov::formats;
  const ShellLinkParse parsed = ParseShellLink(ByteView(bytes));
  if (const auto* problem = std::get_if<LayoutProblem>(&parsed)) {
    std::printf("problem: %s\n", ProblemName(*problem));
    return 1;
  }
  const ShellLink& link = std::get<ShellLink>(parsed);
  std::printf("Icon index: %d\n", link.iconIndex);
  Field("Local path", link.localPath);
  Field("Description", link.name);
  Field("Relative path", link.relativePath);
  Field("Working directory", link.workingDirectory);
  Field("Command line arguments", link.arguments);
  // lnkinfo shows the icon block's path in place of the string's.
  Field("Icon location", link.iconEnvironment ? link.iconEnvironment : link.iconLocation);
  Field("Environment variables location", link.environmentTarget);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    (void)std::fprintf(stderr, "usage: dump_shell_link LINK\n");
    return 2;
  }
  try {
    return Dump(argv[1]);
  } catch (const std::exception& failure) {
    (void)std::fprintf(stderr, "dump_shell_link: %s\n", failure.what());
    return 3;
  }
}
