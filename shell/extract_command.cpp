#include "shell/extract_command.h"

#include <cstring>
#include <string>

#include "forms/message_box.h"
#include "forms/program_directory.h"
#include "iconengine/extract_file_icon.h"
#include "shell/main_window.h"
#include "shell/path_text.h"
#include "shell/program_texts.h"

namespace tesvarov::shell {
namespace {

std::string IcoPathInProgramDirectory(const std::string& stem) {
  return forms::ProgramDirectory() + "\\" + stem + ".ico";
}

}  // namespace

forms::EventAnswer OnPickButtonClick() {
  forms::Form* window = MainWindow();
  if (window == nullptr) return forms::EventAnswer::kNone;
  window->SetProperty(kOpenDialog, forms::kDialogFilterProperty, kSourceFilter);
  // Whatever the dialog's outcome, its file-name value is the source: after
  // a cancel it is still the last confirmed path (or empty).
  window->OpenDialog(kOpenDialog);
  const std::string stem =
      FileStem(FileBaseName(window->Property(kOpenDialog, forms::kDialogFileNameProperty)));

  iconengine::ExtractionReport report;
  const int32_t groupCount = [&] {
    const std::string outputPath = IcoPathInProgramDirectory(stem);
    const std::string sourcePath = window->Property(kOpenDialog, forms::kDialogFileNameProperty);
    return iconengine::ExtractFileIcon(sourcePath.c_str(), 0, outputPath.c_str(), 1, &report);
  }();
  if (groupCount == 0) return forms::EventAnswer::kNone;

  // A count does not mean the file was written: say so when it was not.
  const char* lead = report.targetWritten ? kSavedAsText : kSaveFailedText;
  const std::string reportText = lead + IcoPathInProgramDirectory(stem);
  forms::ShowMessageBox(reportText, MB_OK, nullptr, std::strlen(lead));
  return forms::EventAnswer::kNone;
}

}  // namespace tesvarov::shell
