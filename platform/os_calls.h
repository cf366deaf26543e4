// What the operating system's own layer supplies to the platform of this
// build: posix/ on Linux, win32/ on Windows, each implementing every call
// below once. system_platform.cpp makes the Platform of them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/folders.h"
#include "platform/platform.h"
#include "platform/source.h"
#include "platform/text_encoding.h"

namespace tesvarov::platform::os {

// Every path is spelled in `encoding`; on Linux it is the file system's
// bytes either way.

// Whom a file open for reading lets in beside it: Windows' share mode.
// Linux holds no file against anyone; every open there lets everyone in.
enum class ShareMode {
  kNone,     // share mode 0: no other opener
  kReaders,  // FILE_SHARE_READ: other readers, no writer
  // FILE_SHARE_READ | FILE_SHARE_DELETE: also renaming or removing the file,
  // and a rename over it where the file system replaces a file that is open
  // (Wine, and NTFS without POSIX renames, refuse that with access denied).
  kReadersAndReplacement
};

Result<FileHandle> OpenFileForReading(TextEncoding encoding, ShareMode share, const char* path);
// Fails when the file exists.
Result<FileHandle> CreateNewFileForWriting(TextEncoding encoding, const char* path);
// Puts `from` in the place of `to`, replacing an existing `to` at once.
Status MoveIntoPlace(TextEncoding encoding, const char* from, const char* to);
Status RemoveFile(TextEncoding encoding, const char* path);

// Our own reader over a module file: the NE reader alone, or the whole one.
using ModuleFileReader = Result<ModuleHandle> (*)(FileHandle file, TextEncoding names);

// The loader's view of a module as data where there is one, else
// `unloadable`'s over the file, opened with `share`; resource names come in
// `encoding` too. On Linux our whole reader, always.
Result<ModuleHandle> OpenModuleAsData(TextEncoding encoding, ShareMode share, const char* path,
                                      ModuleFileReader unloadable);

// What the path names, following symbolic links.
Result<PathKind> KindOfPath(TextEncoding encoding, const char* path);
// The entries of a folder, without "." and "..", in no particular order;
// symbolic links and junctions are told as such, not followed.
Result<FolderListing> ReadFolder(TextEncoding encoding, const char* path);
// One new folder; kAlreadyExists when something of that name is there.
Status MakeFolder(TextEncoding encoding, const char* path);
// Sets the folder's modification time to now, as a new entry in it would:
// watchers of the folder (icon caches, desktops) look at it again.
Status TouchFolder(TextEncoding encoding, const char* path);

// The length of an open descriptor's file; kIsFolder for a folder.
Result<uint64_t> DescriptorSize(NativeDescriptor descriptor);
// Up to buffer.size() bytes of the descriptor's file from `offset`, by a
// positioned read that leaves the descriptor's own position alone: fewer
// only where the file ends.
Result<size_t> ReadDescriptorAt(NativeDescriptor descriptor, uint64_t offset,
                                std::span<uint8_t> buffer);

Clipboard& SystemClipboard();

// The path's last up-to-three bytes, lower-cased as the system does.
std::string LowerCaseKind(TextEncoding encoding, const char* path);

// The system's words for one of its codes (strerror, FormatMessage), in
// UTF-8 on Windows too.
std::string SystemErrorText(uint32_t systemCode);

}  // namespace tesvarov::platform::os
