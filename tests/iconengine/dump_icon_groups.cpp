// Dumps the icon groups of modules as the engine sees them, for comparison
// with other readers: for each module, its group count and group names in
// enumeration order on stdout, and every image's bytes in
// OUTDIR/<module's absolute path>/<group>-<image>.bin (both 1-based). The
// path is the key: Wine's folders hold modules of the same name for each
// machine.
// Usage: dump_icon_groups OUTDIR MODULE...
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "iconengine/icon_group_enumeration.h"
#include "iconengine/module_icon_group_reader.h"
#include "platform/platform.h"
#include "tests/support/file_bytes.h"

namespace {

using tesvarov::iconengine::CountIconGroups;
using tesvarov::iconengine::ExtractionState;
using tesvarov::iconengine::IconImageSetPtr;
using tesvarov::iconengine::ReadModuleIconGroup;
using tesvarov::platform::ResourceName;

std::string Spelled(const ResourceName& name) {
  return name.isInteger ? std::to_string(name.id) : "'" + name.text + "'";
}

// Every group of the module in the enumeration's order, found the way the
// extraction finds one: by its ordinal.
bool DumpModule(const std::string& folder, const char* path) {
  tesvarov::platform::Result<tesvarov::platform::ModuleHandle> opened =
      tesvarov::platform::SystemPlatform().OpenModuleAsData(path);
  if (!opened) {
    std::printf("module %s does-not-open\n", path);
    return false;
  }
  tesvarov::platform::Module& module = **opened;
  ExtractionState state;
  (void)CountIconGroups(module, 0, &state);
  const int32_t groupCount = state.groupCount;
  std::printf("module %s groups %d\n", path, groupCount);
  const std::string out =
      (std::filesystem::path(folder) / std::filesystem::absolute(path).relative_path()).string();
  std::filesystem::create_directories(out);
  bool ok = true;
  for (int32_t group = 1; group <= groupCount; ++group) {
    (void)CountIconGroups(module, group, &state);
    if (!state.chosenGroupName) return false;
    tesvarov::platform::Result<IconImageSetPtr> read =
        ReadModuleIconGroup(module, path, *state.chosenGroupName);
    if (!read) {
      std::printf("group %d %s unreadable\n", group, Spelled(*state.chosenGroupName).c_str());
      ok = false;
      continue;
    }
    const IconImageSetPtr& set = *read;
    std::printf("group %d %s images %u\n", group, Spelled(*state.chosenGroupName).c_str(),
                set->imageCount);
    for (uint32_t i = 0; i < set->imageCount; ++i) {
      const auto& image = set->images[i];
      tesvarov::testing::WriteFileBytes(
          out + "/" + std::to_string(group) + "-" + std::to_string(i + 1) + ".bin",
          tesvarov::testing::Bytes(image.bits.data(), image.bits.data() + image.byteCount));
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    (void)std::fprintf(stderr, "usage: dump_icon_groups OUTDIR MODULE...\n");
    return 2;
  }
  bool ok = true;
  for (int i = 2; i < argc; ++i) ok = DumpModule(argv[1], argv[i]) && ok;
  return ok ? 0 : 1;
}
