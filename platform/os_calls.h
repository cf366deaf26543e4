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
// Up to buffer.size() bytes of the descriptor's file from `offset`, by a
// positioned read that leaves the descriptor's own position alone: fewer
// only where the file ends.
Result<size_t> ReadDescriptorAt(NativeDescriptor descriptor, uint64_t offset,
                                std::span<uint8_t> buffer);

Clipboard& SystemClipboard();

// The path's last up-to-three bytes, lower-cased as the system does.
std::string LowerCaseKind(const char* path);

// The system's words for one of its codes (strerror, FormatMessage).
std::string SystemErrorText(uint32_t systemCode);

}  // namespace tesvarov::platform::os
