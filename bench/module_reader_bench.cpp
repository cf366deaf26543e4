// How the cost of reading a module's first icon group follows the size of
// its resources, not of the module: one module of about 100 KiB and one of
// 1 GiB (sparse), holding the same resources at their end, are each opened,
// counted and read many times by our own module reader over the system's
// files. Prints time per read, bytes read per read and the growth of the
// peak resident memory for each.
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
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "formats/byte_store.h"
#include "formats/byte_view.h"
#include "formats/dos_header.h"
#include "formats/modules/module_file.h"
#include "formats/pe_layout.h"
#include "iconengine/icon_group_enumeration.h"
#include "iconengine/module_icon_group_reader.h"
#include "platform/platform.h"

namespace {

using Bytes = std::vector<uint8_t>;
using tesvarov::platform::File;
using tesvarov::platform::FileHandle;
using tesvarov::platform::Result;
using tesvarov::platform::Status;

// A file in front of the system's that counts the bytes read through it.
class CountingFile final : public File {
 public:
  CountingFile(FileHandle file, uint64_t* bytesRead)
      : file_(std::move(file)), bytesRead_(bytesRead) {}

  Result<size_t> ReadAt(uint64_t offset, std::span<uint8_t> buffer) override {
    Result<size_t> done = file_->ReadAt(offset, buffer);
    if (done) *bytesRead_ += *done;
    return done;
  }
  Status Write(std::span<const uint8_t> bytes) override { return file_->Write(bytes); }
  Result<uint64_t> Size() override { return file_->Size(); }

 private:
  FileHandle file_;
  uint64_t* bytesRead_;
};

// The module with its .rsrc section moved to the end of a file of
// `fileSize` bytes; the gap in between is a hole of the file system.
bool WriteWithResourcesAt(const Bytes& module, uint64_t fileSize, const std::string& path) {
  namespace formats = tesvarov::formats;
  const formats::ByteView bytes(module);
  const uint64_t pe = bytes.Le32(formats::kNewHeaderOffsetAt).value_or(0);
  const uint64_t coff = pe + formats::kPeSignatureSize;
  const uint32_t sections = bytes.Le16(coff + formats::kCoffNumberOfSectionsOffset).value_or(0);
  const uint32_t optionalSize =
      bytes.Le16(coff + formats::kCoffSizeOfOptionalHeaderOffset).value_or(0);
  const uint64_t table = pe + formats::kOptionalHeaderOffset + optionalSize;
  for (uint32_t i = 0; i < sections; ++i) {
    const uint64_t header = table + uint64_t{i} * formats::kSectionHeaderSize;
    if (!bytes.Matches(header + formats::kSectionNameOffset, ".rsrc")) continue;
    const uint64_t rawOffsetAt = header + formats::kSectionPointerToRawDataOffset;
    const std::optional<uint32_t> rawSize =
        bytes.Le32(header + formats::kSectionSizeOfRawDataOffset);
    const std::optional<uint32_t> rawOffset = bytes.Le32(rawOffsetAt);
    if (!rawSize || !rawOffset || !bytes.Holds(*rawOffset, *rawSize)) return false;
    const auto movedTo = static_cast<uint32_t>((fileSize - *rawSize) & ~uint64_t{0x1FF});
    Bytes headers(module.begin(), module.begin() + *rawOffset);
    if (!formats::PutLe32(headers, rawOffsetAt, movedTo)) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(headers.data()),
              static_cast<std::streamsize>(headers.size()));
    out.seekp(movedTo);
    out.write(reinterpret_cast<const char*>(&module[*rawOffset]), *rawSize);
    out.close();
    std::filesystem::resize_file(path, std::max<uint64_t>(fileSize, uint64_t{movedTo} + *rawSize));
    return true;
  }
  return false;
}

long PeakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Opens the module with our own reader, counts its groups and reads the
// first as an extraction does.
bool ReadFirstGroup(const std::string& path, uint64_t* bytesRead) {
  using namespace tesvarov;
  Result<FileHandle> file = platform::SystemPlatform().OpenForSharedReading(path.c_str());
  if (!file) return false;
  Result<platform::ModuleHandle> module = platform::modulefile::OpenModuleFile(
      std::make_unique<CountingFile>(std::move(*file), bytesRead));
  if (!module) return false;
  iconengine::ExtractionState state;
  if (!iconengine::CountIconGroups(**module, 1, &state) || !state.chosenGroupName) return false;
  return iconengine::ReadModuleIconGroup(**module, path.c_str(), *state.chosenGroupName).ok();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    (void)std::fputs("usage: module_reader_bench FIXTURE_MODULE SCRATCH_DIR [ROUNDS]\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const Bytes module((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 2000;
  std::filesystem::create_directories(argv[2]);

  const struct {
    const char* name;
    uint64_t size;
  } modules[] = {{"100 KiB", uint64_t{100} * 1024}, {"1 GiB", uint64_t{1} << 30}};
  for (const auto& m : modules) {
    const std::string path = std::string(argv[2]) + "/bench-module.dll";
    if (!WriteWithResourcesAt(module, m.size, path)) {
      (void)std::fprintf(stderr, "%s has no .rsrc section\n", argv[1]);
      return 1;
    }
    uint64_t bytesRead = 0;
    const long peakBefore = PeakResidentKiB();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
      if (!ReadFirstGroup(path, &bytesRead)) {
        (void)std::fprintf(stderr, "reading %s failed\n", path.c_str());
        return 1;
      }
    }
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    std::printf("%-8s module: %7.1f us per read, %6llu bytes read per read, peak memory +%ld KiB\n",
                m.name, spent.count() / rounds,
                static_cast<unsigned long long>(bytesRead / static_cast<uint64_t>(rounds)),
                PeakResidentKiB() - peakBefore);
    std::filesystem::remove(path);
  }
  return 0;
}
