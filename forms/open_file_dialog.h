// The open-file dialog control: a component with no window of its own that
// runs the system's GetOpenFileNameA modally with its settings.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commdlg.h>

#include <string>

namespace tesvarov::forms {

// Runs the dialog; tests put a scripted stand-in in place of the system's.
using OpenFileNameRunner = BOOL (*)(OPENFILENAMEA* request, void* context);
void SetOpenFileNameRunnerForTesting(OpenFileNameRunner runner, void* context);

// The system's filter list from a filter text such as "Icons|*.ico": white
// space at the end removed, "||" appended unless there or empty, every "|"
// (found character by character) turned into a zero byte.
std::string SystemFilterList(const std::string& filter, UINT codePage = CP_ACP);

struct OpenFileDialog {
  std::string fileName;  // the last confirmed path, empty until one
  std::string filter;
  std::string title;
  std::string initialDirectory;
  std::string defaultExtension;
  DWORD initialFilterEntry = 0;

  // True when the user confirmed a file, which becomes `fileName`; on a
  // cancel or a failure `fileName` stays as it was.
  bool Open(HWND owner);
};

}  // namespace tesvarov::forms
