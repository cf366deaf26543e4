// What the operating system's own layer supplies to the platform of this
// build: posix/ on Linux, win32/ on Windows, each implementing every call
// below once. system_platform.cpp makes the Platform of them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/source.h"

namespace tesvarov::platform::os {

// Held without sharing: CreateFileA with share mode 0, or on Linux an
// exclusive advisory lock that fails at once when another holder has one.
Result<FileHandle> OpenFileForReading(const char* path);
// Shared with other readers, as the loader opens a module.
Result<FileHandle> OpenFileForSharedReading(const char* path);
// Fails when the file exists.
Result<FileHandle> CreateNewFileForWriting(const char* path);
// Puts `from` in the place of `to`, replacing an existing `to` at once.
Status MoveIntoPlace(const char* from, const char* to);
Status RemoveFile(const char* path);

// The loader's view of a module as data where there is one, else our reader.
Result<ModuleHandle> OpenModuleAsData(const char* path);

// The length of an open descriptor's file; kIsFolder for a folder.
Result<uint64_t> DescriptorSize(NativeDescriptor descriptor);
// A file that reads the caller's descriptor by position, no further than
// `size`, and leaves it open when released. Writes fail.
Result<FileHandle> FileOverDescriptor(NativeDescriptor descriptor, uint64_t size);

Clipboard& SystemClipboard();

// The path's last up-to-three bytes, lower-cased as the system does.
std::string LowerCaseKind(const char* path);

// The system's words for one of its codes (strerror, FormatMessage).
std::string SystemErrorText(uint32_t systemCode);

}  // namespace tesvarov::platform::os
