// ExtractFileIcon end to end on real files: the input becomes the source
// (a module when it starts like one, else an .ico file) in a temporary
// directory of its own, and is extracted to an .ico or a .bmp target; what
// is written must read back as what the readers make of the source, and
// nothing else may remain in the directory.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_finding.h"
#include "platform/platform.h"
#include "tests/support/hostile_input_checks.h"

namespace {

std::string MakeScratchDirectory() {
  // Memory-backed where there is one: the files are real, the disk is spared.
  const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string pattern = std::string(base) + "/tesvarov-fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

struct Scratch {
  Scratch() : folder(MakeScratchDirectory()) {}
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::string folder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tesvarov;
  static Scratch* scratch = new Scratch;
  static const auto removeAtExit = std::atexit([] { delete scratch; });
  (void)removeAtExit;

  const bool looksLikeModule = size >= 2 && data[0] == 'M' && data[1] == 'Z';
  testing::ExtractionPaths paths;
  paths.source = scratch->folder + (looksLikeModule ? "/source.dll" : "/source.ico");
  // One kind of target per input, chosen by a bit that mutations flip
  // easily, halves the work of every execution.
  if (size % 2 == 0) {
    paths.icoTarget = scratch->folder + "/first.ico";
    paths.beyondTarget = scratch->folder + "/beyond.ico";
  } else {
    paths.bmpTarget = scratch->folder + "/last.bmp";
  }
  {
    std::ofstream source(paths.source, std::ios::binary | std::ios::trunc);
    source.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  fuzz::ReportIfFinding(testing::CheckExtraction(platform::SystemPlatform(), paths));

  for (const auto& entry : std::filesystem::directory_iterator(scratch->folder)) {
    const std::string path = entry.path().string();
    if (path != paths.source && path != paths.icoTarget && path != paths.bmpTarget) {
      fuzz::ReportIfFinding("a stray file is left behind: " + path);
    }
    std::filesystem::remove(entry.path());
  }
  return 0;
}
