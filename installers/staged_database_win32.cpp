/*
 * Copies the first `size` bytes of a file into a new temporary file and hands it over as a
 * StagedDatabase. A RemovedFile takes the name as soon as the file exists, so every later failure
 * return deletes it, as does the end of the StagedDatabase. The file is written through its own
 * handle, which is closed before the copy is returned.
 */
#include <windows.h>

#include <algorithm>

#include "installers/byte_copy.h"
#include "installers/staged_database.h"
#include "platform/win32/owned_handles.h"
#include "platform/win32/system_failure.h"

namespace tesvarov::installers {

using platform::FailureKind;
using platform::win32::SystemFailure;
using platform::win32::UniqueFile;

platform::Result<StagedDatabase> StagedDatabase::Copy(platform::File& file, uint64_t size) {
  wchar_t folder[MAX_PATH + 1];
  const DWORD folderLength = GetTempPathW(MAX_PATH + 1, folder);
  // GetTempPathW returns 0 on failure, or the length it needs when the buffer is too small. Both
  // cases fail here.
  if (folderLength == 0 || folderLength > MAX_PATH) {
    return SystemFailure(GetLastError(), FailureKind::kCannotCreate);
  }
  wchar_t name[MAX_PATH];
  // A unique value of 0 makes GetTempFileNameW create an empty file under a fresh name. That is
  // why the RemovedFile is made right after it.
  if (GetTempFileNameW(folder, L"tsv", 0, name) == 0) {
    return SystemFailure(GetLastError(), FailureKind::kCannotCreate);
  }
  RemovedFile staged{std::wstring(name)};
  {
    // TRUNCATE_EXISTING opens the file GetTempFileNameW just created. A share mode of 0 keeps
    // other openers out while it is written.
    const UniqueFile output(CreateFileW(name, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                        FILE_ATTRIBUTE_TEMPORARY, nullptr));
    if (!output) return SystemFailure(GetLastError(), FailureKind::kCannotCreate);
    const platform::Status copied =
        CopyBytes(file, size, [&output](std::span<const uint8_t> bytes) {
          while (!bytes.empty()) {
            // WriteFile takes a DWORD count, so each call writes at most 1 GiB (1U << 30), and a
            // larger piece takes several turns.
            const auto count = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1U << 30));
            DWORD put = 0;
            if (!WriteFile(output.Get(), bytes.data(), count, &put, nullptr)) {
              return platform::Status(SystemFailure(GetLastError(), FailureKind::kWriteFailed));
            }
            // A successful write of zero bytes would loop forever, so it counts as a failure.
            if (put == 0) return platform::Status(platform::FailureOf(FailureKind::kWriteFailed));
            bytes = bytes.subspan(put);
          }
          return platform::Status::Ok();
        });
    if (!copied) return copied.failure();
  }
  // The inner block's end has closed the unshared write handle by now, so the reader can open the
  // file by its path.
  return StagedDatabase(std::move(staged), size);
}

}  // namespace tesvarov::installers
