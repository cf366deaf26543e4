// The module reader on any bytes. The reader's own promises first, on the
// bytes as a memory source: every failure is one the bytes explain (memory
// never refuses a read), an enumeration that fails has visited no name, and
// every name it lists loads or says why not. Then the module is opened as
// data as the extraction opens it, its icon groups are counted, and up to a
// few groups are read with every image they name, each compared with the
// resources the module itself serves.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/modules/module_file.h"
#include "fuzz/fuzz_finding.h"
#include "platform/source.h"
#include "tests/support/hostile_input_checks.h"
#include "tests/support/memory_platform.h"

namespace {

using tesvarov::platform::FailureKind;
using tesvarov::platform::ResourceName;
using tesvarov::platform::ResourceType;

const std::string kSource = "source.dll";
// Reading a group opens the module again; a few groups show every path.
constexpr uint32_t kGroupsRead = 4;

bool SaidByTheBytes(FailureKind kind) {
  switch (kind) {
    case FailureKind::kTruncated:
    case FailureKind::kBadSignature:
    case FailureKind::kBadHeader:
    case FailureKind::kDirectoryLoop:
    case FailureKind::kNoResources:
    case FailureKind::kNoSuchResource:
      return true;
    default:
      return false;
  }
}

bool KeepName(const ResourceName& name, void* context) {
  static_cast<std::vector<ResourceName>*>(context)->push_back(name);
  return true;
}

std::string CheckReader(std::span<const uint8_t> bytes) {
  using namespace tesvarov::platform;
  const MemorySource source(bytes, kSource);
  Result<FileHandle> file = source.OpenFile(Sharing::kShared);
  if (!file) return "a memory source does not open";
  const Result<ModuleHandle> module = modulefile::OpenModuleFile(std::move(*file));
  if (!module) {
    if (SaidByTheBytes(module.failure().kind)) return {};
    return "the module does not open for a reason that is not in its bytes";
  }
  for (ResourceType type : {ResourceType::kGroupIcon, ResourceType::kIcon}) {
    std::vector<ResourceName> names;
    const Status listed = (*module)->EnumerateNames(type, KeepName, &names);
    if (!listed) {
      if (!names.empty()) return "names visited before the enumeration failed";
      if (!SaidByTheBytes(listed.failure().kind))
        return "an enumeration failed for a reason that is not in the bytes";
      continue;
    }
    for (const ResourceName& name : names) {
      const Result<std::span<const uint8_t>> loaded = (*module)->LoadResourceBytes(type, name);
      if (!loaded && !SaidByTheBytes(loaded.failure().kind)) {
        return "a listed resource does not load, for a reason that is not in the bytes";
      }
    }
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tesvarov;
  const std::span<const uint8_t> input(data, size);
  fuzz::ReportIfFinding(CheckReader(input));
  static testing::MemoryPlatform* memory = new testing::MemoryPlatform;
  memory->Reset();
  memory->Put(kSource, input);
  fuzz::ReportIfFinding(testing::CheckModuleIconGroups(*memory, kSource, kGroupsRead));
  return 0;
}
