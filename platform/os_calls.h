// What the operating system's own layer supplies to the platform of this
// build: posix/ on Linux, win32/ on Windows, each implementing every call
// below once. system_platform.cpp makes the Platform of them.
#pragma once

#include <string>

#include "platform/platform.h"

namespace tesvarov::platform::os {

// Held without sharing: CreateFileA with share mode 0, or on Linux an
// exclusive advisory lock that fails at once when another holder has one.
FileHandle OpenFileForReading(const char* path);
// Shared with other readers, as the loader opens a module.
FileHandle OpenFileForSharedReading(const char* path);
// Fails when the file exists.
FileHandle CreateNewFileForWriting(const char* path);
// Puts `from` in the place of `to`, replacing an existing `to` at once.
bool MoveIntoPlace(const char* from, const char* to);
bool RemoveFile(const char* path);

// The loader's view of a module as data where there is one, else our reader.
ModuleHandle OpenModuleAsData(const char* path);

Clipboard& SystemClipboard();

// The path's last up-to-three bytes, lower-cased as the system does.
std::string LowerCaseKind(const char* path);

// The system's words for the last failure of this thread in this layer.
std::string LastErrorText();

}  // namespace tesvarov::platform::os
