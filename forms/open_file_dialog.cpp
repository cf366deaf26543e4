/*
 * Runs the open-file dialog for an OpenFileDialog through a replaceable runner. Open turns the
 * settings into an OPENFILENAMEA request, with the filter text rewritten into the system's
 * zero-separated list, and copies the confirmed path back. The system runner calls
 * GetOpenFileNameA. When program text needs wide functions, it converts the request for
 * GetOpenFileNameW instead and converts the chosen path back to the ANSI code page.
 */
#include "forms/open_file_dialog.h"

#include <cstring>

#include "forms/program_text.h"

namespace tesvarov::forms {
namespace {

// Takes a zero-separated, doubly terminated list apart into wide text.
std::wstring WideFilterList(const char* list) {
  std::wstring wide;
  const char* at = list;
  // Each piece ends at its zero byte, and an empty piece ends the list. Example:
  // "Icons\0*.ico\0\0" becomes the same pieces in wide text, followed by a final extra zero.
  while (*at != '\0') {
    const size_t length = std::strlen(at);
    wide += WideFromCodePage(std::string_view(at, length), kProgramCodePage);
    wide += L'\0';
    at += length + 1;
  }
  wide += L'\0';
  return wide;
}

// On a code page other than the program's, the W dialog shows the program's
// filter texts correctly; the paths go in and out in the ANSI code page.
BOOL RunWideOpenFileName(OPENFILENAMEA* request) {
  std::wstring name(MAX_PATH, L'\0');
  const std::wstring initialName = WideFromCodePage(request->lpstrFile, CP_ACP);
  // The starting name is copied only when it leaves room for the terminator; otherwise the dialog
  // starts with no name.
  if (initialName.size() < name.size()) initialName.copy(name.data(), initialName.size());
  const std::wstring filter =
      request->lpstrFilter != nullptr ? WideFilterList(request->lpstrFilter) : std::wstring();
  const std::wstring title = request->lpstrTitle != nullptr
                                 ? WideFromCodePage(request->lpstrTitle, kProgramCodePage)
                                 : std::wstring();
  const std::wstring directory = request->lpstrInitialDir != nullptr
                                     ? WideFromCodePage(request->lpstrInitialDir, CP_ACP)
                                     : std::wstring();
  const std::wstring extension = request->lpstrDefExt != nullptr
                                     ? WideFromCodePage(request->lpstrDefExt, CP_ACP)
                                     : std::wstring();
  OPENFILENAMEW wideRequest{};
  wideRequest.lStructSize = sizeof(wideRequest);
  wideRequest.hwndOwner = request->hwndOwner;
  wideRequest.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
  wideRequest.nFilterIndex = request->nFilterIndex;
  wideRequest.lpstrFile = name.data();
  wideRequest.nMaxFile = MAX_PATH;
  wideRequest.lpstrTitle = title.empty() ? nullptr : title.c_str();
  wideRequest.lpstrInitialDir = directory.empty() ? nullptr : directory.c_str();
  wideRequest.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  wideRequest.Flags = request->Flags;
  if (!GetOpenFileNameW(&wideRequest)) return FALSE;
  bool lossless = false;
  const std::string chosen = AnsiFromWide(name.c_str(), &lossless);
  // A path the ANSI calls cannot name is no path the program could use.
  if (!lossless || chosen.size() >= request->nMaxFile) return FALSE;
  // The copy includes the terminator, and the size check above leaves room for it.
  std::memcpy(request->lpstrFile, chosen.c_str(), chosen.size() + 1);
  return TRUE;
}

BOOL RunSystemOpenFileName(OPENFILENAMEA* request, void* /*context*/) {
  if (ProgramTextNeedsWideFunctions()) return RunWideOpenFileName(request);
  return GetOpenFileNameA(request);
}

OpenFileNameRunner currentRunner = RunSystemOpenFileName;
void* currentContext = nullptr;

bool IsTrailingSpace(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
}

}  // namespace

void SetOpenFileNameRunnerForTesting(OpenFileNameRunner runner, void* context) {
  currentRunner = runner != nullptr ? runner : RunSystemOpenFileName;
  currentContext = runner != nullptr ? context : nullptr;
}

std::string SystemFilterList(const std::string& filter, UINT codePage) {
  std::string list = filter;
  while (!list.empty() && IsTrailingSpace(list.back())) list.pop_back();
  // Blank text gives no list, and Open then passes no filter.
  if (list.empty()) return list;
  // Example: "Icons|*.ico" becomes "Icons|*.ico||" and then "Icons\0*.ico\0\0", the doubly
  // terminated list the dialog expects.
  if (list.size() < 2 || list.compare(list.size() - 2, 2, "||") != 0) list += "||";
  for (size_t at = 0; at < list.size(); ++at) {
    // A double-byte character's trail byte is skipped, so a trail byte with the value of '|' is
    // not turned into a separator.
    if (IsDBCSLeadByteEx(codePage, static_cast<BYTE>(list[at]))) {
      ++at;
      continue;
    }
    if (list[at] == '|') list[at] = '\0';
  }
  return list;
}

bool OpenFileDialog::Open(HWND owner) {
  char name[MAX_PATH] = {};
  // The name is copied only when a terminator still fits in the zeroed buffer; a longer name
  // starts the dialog empty.
  if (fileName.size() < sizeof(name)) fileName.copy(name, fileName.size());
  const std::string filterList = SystemFilterList(filter);
  OPENFILENAMEA request{};
  request.lStructSize = sizeof(request);
  request.hwndOwner = owner;
  request.lpstrFilter = filterList.empty() ? nullptr : filterList.c_str();
  // The system counts filter pairs from 1, so entry 0 selects the first pair.
  request.nFilterIndex = initialFilterEntry + 1;
  request.lpstrFile = name;
  request.nMaxFile = sizeof(name);
  request.lpstrTitle = title.empty() ? nullptr : title.c_str();
  request.lpstrInitialDir = initialDirectory.empty() ? nullptr : initialDirectory.c_str();
  request.lpstrDefExt = defaultExtension.empty() ? nullptr : defaultExtension.c_str();
  request.Flags =
      OFN_EXPLORER | OFN_ENABLESIZING | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  if (!currentRunner(&request, currentContext)) return false;
  // The last byte is forced to zero so that the assignment cannot read past the buffer.
  name[sizeof(name) - 1] = '\0';
  fileName = name;
  return true;
}

}  // namespace tesvarov::forms
