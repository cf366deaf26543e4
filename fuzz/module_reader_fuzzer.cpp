// The module reader on any bytes: the module is opened as data, its icon
// groups are enumerated and counted as the extraction counts them, and up
// to a few groups are read with every image they name. Each group read is
// compared with the resources the module itself serves.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/fuzz_finding.h"
#include "tests/support/hostile_input_checks.h"
#include "tests/support/memory_platform.h"

namespace {

const std::string kSource = "source.dll";
// Reading a group opens the module again; a few groups show every path.
constexpr uint32_t kGroupsRead = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tesvarov;
  static testing::MemoryPlatform* memory = new testing::MemoryPlatform;
  memory->Reset();
  memory->Put(kSource, std::span<const uint8_t>(data, size));
  fuzz::ReportIfFinding(testing::CheckModuleIconGroups(kSource, kGroupsRead));
  return 0;
}
