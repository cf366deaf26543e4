// Files through CreateFileA, ReadFile, WriteFile, SetFilePointer, CloseHandle.
#pragma once

#include "platform/platform.h"

namespace tesvarov::platform::win32 {

FileHandle OpenFileForReading(const char* path);
FileHandle OpenFileForSharedReading(const char* path);
FileHandle CreateNewFileForWriting(const char* path);
bool ReplaceFile(const char* from, const char* to);
bool RemoveFile(const char* path);

void RememberLastError();
std::string LastErrorText();

}  // namespace tesvarov::platform::win32
