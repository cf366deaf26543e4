// Menu icons for the desktop: a group written into an icon theme at every
// size, and the desktop entry that starts a program under Wine, on the
// library's platform (paths in the code page; on Linux the bytes as given).
#include <cstring>
#include <string>

#include "capi/failure_status.h"
#include "capi/handed_out.h"
#include "capi/source_handle.h"
#include "platform/platform.h"
#include "tesvarov/tesvarov.h"
#include "themes/desktop_entry.h"
#include "themes/icon_name.h"
#include "themes/icon_theme.h"

using tesvarov::capi::CopyOut;
using tesvarov::capi::FindGroup;
using tesvarov::capi::Report;
namespace iconengine = tesvarov::iconengine;
namespace platform = tesvarov::platform;
namespace themes = tesvarov::themes;

namespace {

// The size passed is one more than the text's length, so the copy includes the terminating zero;
// the result is null only when there is no memory.
char* CopiedText(const std::string& text) {
  return reinterpret_cast<char*>(
      CopyOut({reinterpret_cast<const uint8_t*>(text.c_str()), text.size() + 1}));
}

}  // namespace

// A null path gives null without a reported failure; otherwise the caller owns the returned name
// and frees it with tesvarov_free.
char* tesvarov_icon_name_of(const char* path) {
  if (path == nullptr) return nullptr;
  return CopiedText(themes::IconNameOfPath(path));
}

tesvarov_status tesvarov_write_theme(tesvarov_source* source, size_t group, const char* folder,
                                     const char* icon_name, uint32_t* sizes_written,
                                     tesvarov_failure* failure) {
  if (sizes_written != nullptr) *sizes_written = 0;
  // Both a null folder and an empty one are rejected before the group is read.
  if (folder == nullptr || *folder == '\0') return Report(failure, TESVAROV_INVALID_ARGUMENT);
  tesvarov_status status = TESVAROV_OK;
  const iconengine::IconImageSet* set = FindGroup(source, group, failure, &status);
  if (set == nullptr) return status;
  // Without an explicit icon name, one is derived from the input's own name, for example the path
  // the source was opened by.
  const std::string name =
      icon_name != nullptr ? std::string(icon_name) : themes::IconNameOfPath(source->input->name());
  // The folder and the name are treated as code-page text on the library's platform, like the
  // paths of the other entry points.
  const themes::ThemeTarget target{platform::LibrarySystemPlatform(),
                                   platform::TextEncoding::kCodePage, folder, name};
  const platform::Result<themes::ThemeReport, themes::ThemeFailure> written =
      themes::WriteIconTheme(target, *set);
  if (!written) return Report(failure, written.failure().failure);
  // `sizes_written` is set only on success, to the number of entries in the report's written list;
  // on failure it keeps the 0 set above.
  if (sizes_written != nullptr) *sizes_written = static_cast<uint32_t>(written->written.size());
  return Report(failure, TESVAROV_OK);
}

tesvarov_status tesvarov_write_desktop_entry(const char* path, const char* program,
                                             const char* icon_name, const char* name,
                                             const char* wine_prefix, tesvarov_failure* failure) {
  if (path == nullptr || *path == '\0' || program == nullptr || icon_name == nullptr) {
    return Report(failure, TESVAROV_INVALID_ARGUMENT);
  }
  // The entry is built from the program and the icon name, and the name and Wine prefix replace
  // its defaults only when they are given.
  themes::DesktopEntry entry = themes::EntryForProgram(program, icon_name);
  if (name != nullptr) entry.name = name;
  if (wine_prefix != nullptr) entry.winePrefix = wine_prefix;
  const platform::Result<std::string, themes::EntryFailure> written =
      themes::WriteDesktopEntry(platform::LibrarySystemPlatform(), path, entry);
  // Only the failure's own member is reported; the string returned on success is not used here.
  if (!written) return Report(failure, written.failure().failure);
  return Report(failure, TESVAROV_OK);
}
