// How the cost of reading a module's first icon group follows the size of
// its resources, not of the module: one module of about 100 KiB and one of
// 1 GiB (sparse), holding the same resources at their end, are each opened,
// counted and read many times. Prints time per read, bytes read per read
// and the growth of the peak resident memory for each.
// Usage: module_reader_bench FIXTURE_MODULE SCRATCH_DIR [ROUNDS]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "iconengine/byte_order.h"
#include "iconengine/icon_group_enumeration.h"
#include "iconengine/module_icon_group_reader.h"
#include "platform/platform.h"

namespace {

using Bytes = std::vector<uint8_t>;
using tesvarov::platform::File;
using tesvarov::platform::FileHandle;
using tesvarov::platform::Platform;

using tesvarov::iconengine::LoadLe16;
using tesvarov::iconengine::LoadLe32;
using tesvarov::iconengine::StoreLe32;

// The module with its .rsrc section moved to the end of a file of
// `fileSize` bytes; the gap in between is a hole of the file system.
bool WriteWithResourcesAt(const Bytes& module, uint64_t fileSize, const std::string& path) {
  const uint32_t pe = LoadLe32(module.data() + 0x3C);
  const uint32_t sections = LoadLe16(module.data() + pe + 6);
  const uint32_t optionalSize = LoadLe16(module.data() + pe + 20);
  const size_t table = pe + 24 + optionalSize;
  for (uint32_t i = 0; i < sections; ++i) {
    const size_t header = table + 40 * i;
    if (std::memcmp(&module[header], ".rsrc", 5) != 0) continue;
    const uint32_t rawSize = LoadLe32(module.data() + header + 16);
    const uint32_t rawOffset = LoadLe32(module.data() + header + 20);
    const auto movedTo = static_cast<uint32_t>((fileSize - rawSize) & ~uint64_t{0x1FF});
    Bytes headers(module.begin(), module.begin() + rawOffset);
    StoreLe32(headers.data() + header + 20, movedTo);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(headers.data()),
              static_cast<std::streamsize>(headers.size()));
    out.seekp(movedTo);
    out.write(reinterpret_cast<const char*>(&module[rawOffset]), rawSize);
    out.close();
    std::filesystem::resize_file(path, std::max<uint64_t>(fileSize, movedTo + rawSize));
    return true;
  }
  return false;
}

// Counts the bytes that the reader asks of the files it opens.
class CountingFile final : public File {
 public:
  CountingFile(FileHandle real, uint64_t* bytes) : real_(std::move(real)), bytes_(bytes) {}
  bool Read(void* b, uint32_t c, uint32_t* d) override { return Count(real_->Read(b, c, d), d); }
  bool Write(const void* b, uint32_t c, uint32_t* d) override { return real_->Write(b, c, d); }
  bool SeekFromBegin(int32_t distance) override { return real_->SeekFromBegin(distance); }
  bool Size(uint64_t* size) override { return real_->Size(size); }
  bool ReadAt(uint64_t o, void* b, uint32_t c, uint32_t* d) override {
    return Count(real_->ReadAt(o, b, c, d), d);
  }

 private:
  bool Count(bool ok, const uint32_t* done) {
    *bytes_ += *done;
    return ok;
  }
  FileHandle real_;
  uint64_t* bytes_;
};

class CountingPlatform final : public Platform {
 public:
  CountingPlatform() { tesvarov::platform::SetPlatformForTesting(this); }
  ~CountingPlatform() override { tesvarov::platform::SetPlatformForTesting(nullptr); }
  uint64_t bytesRead = 0;

  FileHandle OpenForReading(const char* p) override { return Wrap(real_.OpenForReading(p)); }
  FileHandle OpenForSharedReading(const char* p) override {
    return Wrap(real_.OpenForSharedReading(p));
  }
  FileHandle CreateNewForWriting(const char* p) override { return real_.CreateNewForWriting(p); }
  bool ReplaceFile(const char* f, const char* t) override { return real_.ReplaceFile(f, t); }
  bool RemoveFile(const char* p) override { return real_.RemoveFile(p); }
  tesvarov::platform::ModuleHandle OpenModuleAsData(const char* p) override {
    return real_.OpenModuleAsData(p);
  }
  bool OpenClipboard() override { return false; }
  bool EmptyClipboard() override { return false; }
  bool SetClipboardDib(std::span<const uint8_t>) override { return false; }
  void CloseClipboard() override {}
  std::string LowerCaseKind(const char* p) override { return real_.LowerCaseKind(p); }
  std::string LastErrorText() override { return real_.LastErrorText(); }

 private:
  FileHandle Wrap(FileHandle file) {
    if (!file) return nullptr;
    return std::make_unique<CountingFile>(std::move(file), &bytesRead);
  }
  Platform& real_ = tesvarov::platform::SystemPlatform();
};

long PeakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Opens, counts and reads the first group as an extraction does.
bool ReadFirstGroup(const std::string& path) {
  tesvarov::platform::ModuleHandle module =
      tesvarov::platform::CurrentPlatform().OpenModuleAsData(path.c_str());
  if (!module) return false;
  tesvarov::iconengine::ExtractionState state;
  tesvarov::iconengine::CountIconGroups(*module, 1, &state);
  if (!state.chosenGroupName) return false;
  return tesvarov::iconengine::ReadModuleIconGroup(path.c_str(), &*state.chosenGroupName) !=
         nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: module_reader_bench FIXTURE_MODULE SCRATCH_DIR [ROUNDS]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const Bytes module((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 2000;
  std::filesystem::create_directories(argv[2]);

  const struct {
    const char* name;
    uint64_t size;
  } modules[] = {{"100 KiB", 100 * 1024}, {"1 GiB", uint64_t{1} << 30}};
  for (const auto& m : modules) {
    const std::string path = std::string(argv[2]) + "/bench-module.dll";
    if (!WriteWithResourcesAt(module, m.size, path)) {
      std::fprintf(stderr, "%s has no .rsrc section\n", argv[1]);
      return 1;
    }
    CountingPlatform counting;
    const long peakBefore = PeakResidentKiB();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
      if (!ReadFirstGroup(path)) {
        std::fprintf(stderr, "reading %s failed\n", path.c_str());
        return 1;
      }
    }
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    std::printf("%-8s module: %7.1f us per read, %6llu bytes read per read, peak memory +%ld KiB\n",
                m.name, spent.count() / rounds,
                static_cast<unsigned long long>(counting.bytesRead / static_cast<uint64_t>(rounds)),
                PeakResidentKiB() - peakBefore);
    std::filesystem::remove(path);
  }
  return 0;
}
