// POSIX files for the engine, with Windows' "share mode 0" kept between
// processes that honour advisory locks.
#pragma once

#include "platform/platform.h"

namespace tesvarov::platform::posix {

FileHandle OpenFileForReading(const char* path);
// Takes a shared lock: other shared readers may come in, exclusive holders
// may not.
FileHandle OpenFileForSharedReading(const char* path);
FileHandle CreateNewFileForWriting(const char* path);
bool ReplaceFile(const char* from, const char* to);
bool RemoveFile(const char* path);

// errno of the last failure of this thread in this layer, and its text.
void RememberError(int error);
std::string LastErrorText();

}  // namespace tesvarov::platform::posix
