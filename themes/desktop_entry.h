// Desktop entries (.desktop files) that start a Windows program under Wine
// from the desktop's menu, in the desktop entry format of freedesktop.org.
#pragma once

#include <string>
#include <string_view>

#include "platform/failure.h"
#include "platform/platform.h"
#include "platform/result.h"

namespace tesvarov::themes {

struct DesktopEntry {
  std::string name;           // Name: the program's own name
  std::string program;        // the program's absolute path on this system
  std::string winePrefix;     // WINEPREFIX for Wine; empty for Wine's own default
  std::string iconName;       // Icon: the name in the icon theme
  std::string windowClass;    // StartupWMClass: WineWindowClass(program)
  std::string workingFolder;  // Path: where it starts; empty for none
};

// What an entry cannot hold: the key whose value is not valid UTF-8, holds
// a control character, or (for the program and the prefix) is not an
// absolute path; kInvalidArgument.
struct EntryFailure {
  platform::Failure failure;
  std::string key;  // "Name", "Exec", "Icon", "StartupWMClass", "Path"
};

// The class Wine gives the windows of a program: X11's WM_CLASS, as
// `xprop WM_CLASS` reads it under Wine, is the program's file name with
// ASCII letters lowered ("Setup.EXE" gives "setup.exe").
std::string WineWindowClass(std::string_view programPath);

// The Wine prefix that holds a program, from its absolute path: the part
// before its "/drive_c/"; empty when it is in none.
std::string WinePrefixOf(std::string_view programPath);

// The entry of a program by its absolute path, as a launcher would make it:
// named for its file without the extension, started in its own folder and
// its own prefix (WinePrefixOf), with the class Wine gives its windows.
DesktopEntry EntryForProgram(std::string_view programPath, std::string_view iconName);

// One argument of an Exec key as it stands in the file: quoted when it
// holds a reserved character, with ", `, $ and \ escaped inside the quotes,
// each % doubled, and then escaped as every string value is (\ as \\).
std::string ExecArgument(std::string_view argument);

// The whole file: [Desktop Entry] with Type, Version (1.4), Name, Exec ("env
// WINEPREFIX=PREFIX wine start /unix PROGRAM", without env when there is
// no prefix), Icon, StartupWMClass, Path when given, and Terminal=false.
platform::Result<std::string, EntryFailure> DesktopEntryText(const DesktopEntry& entry);

// The entry to `path` on `files`, written beside it and then put in its
// place (iconengine::ReplacingFile): the text's failure before anything is
// written, else the file's.
platform::Result<std::string, EntryFailure> WriteDesktopEntry(platform::Platform& files,
                                                              const std::string& path,
                                                              const DesktopEntry& entry);

}  // namespace tesvarov::themes
