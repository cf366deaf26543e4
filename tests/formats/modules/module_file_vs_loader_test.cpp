// Our own reader of modules as data against the Windows loader, where
// there is one (Wine here); elsewhere our reader is the platform's own and
// there is nothing to compare it with.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <windows.h>

#include "formats/modules/module_file.h"
#include "platform/failure_text.h"
#include "platform/platform.h"
#include "platform/resource_names.h"
#include "tests/support/test_paths.h"

namespace tesvarov::platform::modulefile {
namespace {

std::vector<std::string> ModulesIn(const std::string& folder) {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string extension = entry.path().extension().string();
    if (extension == ".dll" || extension == ".exe" || extension == ".cpl" || extension == ".icl") {
      paths.push_back(entry.path().string());
    }
  }
  return paths;
}

// Our reader over the file at `path`, opened as the loader opens a module.
Result<ModuleHandle> OpenOurs(const std::string& path) {
  Result<FileHandle> file = SystemPlatform().OpenForSharedReading(path.c_str());
  if (!file) return file.failure();
  return OpenModuleFile(std::move(*file));
}

// Compares every icon and icon group of the modules: the names in order and
// the bytes of each, which also shows the same language chosen, and where
// the loader finds no resource of a type, ours says so too. Counts the
// modules the loader opens and the resources compared.
void CompareWithTheLoader(const std::vector<std::string>& paths, int* modules, int* resources) {
  for (const std::string& path : paths) {
    Result<ModuleHandle> loader = SystemPlatform().OpenModuleAsData(path.c_str());
    if (!loader) continue;
    Result<ModuleHandle> ours = OpenOurs(path);
    ASSERT_TRUE(ours) << path << ": " << FailureKindText(ours.failure().kind);
    ++*modules;
    for (ResourceType type : {ResourceType::kGroupIcon, ResourceType::kIcon}) {
      const Result<std::vector<ResourceName>> loaderNames = ListResourceNames(**loader, type);
      const Result<std::vector<ResourceName>> ourNames = ListResourceNames(**ours, type);
      ASSERT_EQ(ourNames.ok(), loaderNames.ok()) << path;
      if (!loaderNames) {
        EXPECT_EQ(ourNames.failure().kind, loaderNames.failure().kind) << path;
        continue;
      }
      ASSERT_EQ(*ourNames, *loaderNames) << path;
      for (const ResourceName& name : *loaderNames) {
        const Result<std::span<const uint8_t>> loaderBytes =
            (*loader)->LoadResourceBytes(type, name);
        const Result<std::span<const uint8_t>> ourBytes = (*ours)->LoadResourceBytes(type, name);
        ASSERT_TRUE(loaderBytes) << path;
        ASSERT_TRUE(ourBytes) << path;
        ASSERT_TRUE(std::equal(ourBytes->begin(), ourBytes->end(), loaderBytes->begin(),
                               loaderBytes->end()))
            << path << " " << (name.isInteger ? std::to_string(name.id) : name.text);
        ++*resources;
      }
    }
  }
}

// The loader and our reader agree on the module fixtures and on Wine's own
// modules of both machines (the loader of either reads both as data): the
// 64-bit loader in the win64 build, the 32-bit one in the win32 build.
TEST(ModuleFileAgainstTheLoader, SameNamesAndBytesAsTheWindowsLoader) {
  std::vector<std::string> paths = ModulesIn(testing::FixturePath("module"));
  for (const char* folder : {"Z:\\usr\\lib\\x86_64-linux-gnu\\wine\\x86_64-windows",
                             "Z:\\usr\\lib\\i386-linux-gnu\\wine\\i386-windows"}) {
    SCOPED_TRACE(folder);
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << "tools/install-deps installs it";
    const std::vector<std::string> wine = ModulesIn(folder);
    paths.insert(paths.end(), wine.begin(), wine.end());
  }
  int modules = 0;
  int resources = 0;
  CompareWithTheLoader(paths, &modules, &resources);
  EXPECT_GT(modules, 30);
  EXPECT_GT(resources, 2000);
  std::printf("compared %d modules, %d resources\n", modules, resources);
}

// Under other thread locales they still choose the same languages.
TEST(ModuleFileAgainstTheLoader, SameLanguagesWhateverTheThreadLocale) {
  const LCID previous = GetThreadLocale();
  const std::vector<std::string> paths = ModulesIn(testing::FixturePath("module"));
  const LANGID languages[] = {0x0804, 0x0404, 0x0809, 0x0407, 0x040C};
  for (const LANGID language : languages) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(SetThreadLocale(MAKELCID(language, SORT_DEFAULT)));
    int modules = 0;
    int resources = 0;
    CompareWithTheLoader(paths, &modules, &resources);
    EXPECT_GT(resources, 50);
  }
  SetThreadLocale(previous);
}

}  // namespace
}  // namespace tesvarov::platform::modulefile

#endif  // _WIN32
