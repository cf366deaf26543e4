/*
 * Builds paths inside the test run's folders from build-time macros, using the platform's
 * separator; ScratchDir wipes and remakes a folder named after the running test, while OutputDir
 * only makes sure its folder exists.
 */
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tesvarov::testing {
namespace {
#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

std::string Fresh(const std::string& path) {
  // Removing first means nothing left by an earlier run of the same test can be found.
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  return path;
}
}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
  return folder + kSeparator + name;
}

std::string FixturePath(const std::string& relative) {
  std::string path = std::string(TESVAROV_FIXTURE_DIR) + kSeparator;
  // Tests write fixture paths with '/'; each one is swapped, so "icons/a.ico" becomes
  // "icons\a.ico" on Windows.
  for (char c : relative) path += (c == '/') ? kSeparator : c;
  return path;
}

std::string ScratchDir() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name()
                                     : std::string("outside-tests");
  // Parameterised test names contain '/', which would otherwise make nested folders.
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return Fresh(JoinPath(TESVAROV_SCRATCH_DIR, name));
}

std::string OutputDir(const std::string& name) {
  std::string path = JoinPath(TESVAROV_TEST_OUTPUT_DIR, name);
  std::filesystem::create_directories(path);
  return path;
}

}  // namespace tesvarov::testing
