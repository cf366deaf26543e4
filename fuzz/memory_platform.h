// A platform whose files live in memory, so that a fuzz target can serve its
// input under a fixed path and let the writers write without touching the
// disk. Modules are read by our own module reader through these files.
// Installed for its lifetime.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tesvarov::fuzz {

class MemoryPlatform final : public platform::Platform {
 public:
  MemoryPlatform();
  ~MemoryPlatform() override;

  // Forgets every file and the clipboard, then holds `bytes` under `path`.
  void Reset(const std::string& path, std::span<const uint8_t> bytes);
  const std::map<std::string, std::vector<uint8_t>>& files() const { return files_; }
  const std::vector<uint8_t>* Find(const std::string& path) const;
  bool clipboardOpen() const { return clipboardOpen_; }

  platform::FileHandle OpenForReading(const char* path) override;
  platform::FileHandle CreateNewForWriting(const char* path) override;
  bool ReplaceFile(const char* from, const char* to) override;
  bool RemoveFile(const char* path) override;
  platform::ModuleHandle OpenModuleAsData(const char* path) override;
  bool OpenClipboard() override;
  bool EmptyClipboard() override;
  bool SetClipboardDib(std::span<const uint8_t> block) override;
  void CloseClipboard() override;
  std::string LowerCaseKind(const char* path) override;
  std::string LastErrorText() override;

 private:
  std::map<std::string, std::vector<uint8_t>> files_;
  std::vector<uint8_t> clipboard_;
  bool clipboardOpen_ = false;
};

}  // namespace tesvarov::fuzz
