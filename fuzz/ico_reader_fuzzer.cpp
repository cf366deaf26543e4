// The .ico reader on any bytes, and the writers on whatever it accepts: the
// set is written back as an .ico file and its first image as a .bmp file,
// both in memory, and what is written must read back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_finding.h"
#include "iconengine/ico_file_reader.h"
#include "tests/support/hostile_input_checks.h"
#include "tests/support/memory_platform.h"

namespace {

const std::string kSource = "source.ico";
const std::string kIcoTarget = "written.ico";
const std::string kBmpTarget = "written.bmp";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tesvarov;
  static testing::MemoryPlatform* memory = new testing::MemoryPlatform;
  const std::span<const uint8_t> input(data, size);
  memory->Reset();
  memory->Put(kSource, input);

  platform::Result<iconengine::IconImageSetPtr> read =
      iconengine::ReadIcoFile(platform::PathSource(*memory, kSource));
  fuzz::ReportIfFinding(testing::CheckIcoFileRead(input, read));
  if (!read) return 0;
  iconengine::IconImageSet& set = **read;
  fuzz::ReportIfFinding(testing::CheckIcoRewrite(*memory, set, kIcoTarget));
  if (set.imageCount > 0)
    fuzz::ReportIfFinding(testing::CheckBmpWrite(*memory, set.images[0], kBmpTarget));

  const std::vector<uint8_t>* source = memory->Find(kSource);
  if (source == nullptr ||
      !std::equal(source->begin(), source->end(), input.begin(), input.end())) {
    fuzz::ReportIfFinding("the source file was changed");
  }
  for (const std::string& path : memory->Paths()) {
    if (path != kSource && path != kIcoTarget && path != kBmpTarget) {
      fuzz::ReportIfFinding("a stray file is left behind: " + path);
    }
  }
  return 0;
}
