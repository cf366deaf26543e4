#include "forms/program_directory.h"

#include <windows.h>

#include "forms/ansi_text.h"

namespace tesvarov::forms {
namespace {

std::string programDirectory;

}  // namespace

bool PrepareFacility() {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // A full buffer means the path was cut; its directory would be wrong.
  if (length == 0 || length >= MAX_PATH) return false;
  programDirectory = DirectoryOfPath(std::string(path, length));
  if (programDirectory.empty()) return false;
  // "C:" alone would mean the current directory of drive C, not its root.
  const std::string current =
      programDirectory.back() == ':' ? programDirectory + "\\" : programDirectory;
  SetCurrentDirectoryA(current.c_str());
  return true;
}

std::string ProgramDirectory() { return programDirectory; }

void SetProgramDirectoryForTesting(const std::string& directory) { programDirectory = directory; }

}  // namespace tesvarov::forms
