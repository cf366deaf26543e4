// One source used from many threads at once: every thread gets what one
// thread alone gets, while groups are read for the first time under it.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/capi/capi_handles.h"
#include "tests/support/file_bytes.h"
#include "tests/support/test_paths.h"
#include "tesvarov/tesvarov.h"

namespace tesvarov::testing {
namespace {

// Every group's image count, every image drawn and the group's .ico bytes,
// in one list; a failed call puts its status instead.
std::vector<Bytes> EverythingOf(tesvarov_source* source) {
  std::vector<Bytes> answers;
  const auto status = [](tesvarov_status value) { return Bytes{static_cast<uint8_t>(value)}; };
  for (size_t group = 0; group < tesvarov_group_count(source); ++group) {
    size_t count = 0;
    const tesvarov_status counted = tesvarov_image_count(source, group, &count, nullptr);
    answers.push_back(status(counted));
    for (size_t image = 0; image < count; ++image) {
      uint8_t* pixels = nullptr;
      uint32_t width = 0;
      uint32_t height = 0;
      const tesvarov_status drawn =
          tesvarov_image_rgba(source, group, image, &pixels, &width, &height, nullptr);
      answers.push_back(drawn == TESVAROV_OK ? Take(pixels, size_t{width} * height * 4)
                                             : status(drawn));
    }
    uint8_t* ico = nullptr;
    size_t size = 0;
    const tesvarov_status written = tesvarov_group_ico(source, group, &ico, &size, nullptr);
    answers.push_back(written == TESVAROV_OK ? Take(ico, size) : status(written));
  }
  return answers;
}

TEST(CApiThreads, ManyThreadsOnOneSourceGetWhatOneGets) {
  constexpr size_t kThreads = 8;
  for (const char* fixture :
       {"module/three-groups-x64.dll", "module/library.icl", "module/missing-icon-x64.dll"}) {
    SCOPED_TRACE(fixture);
    const std::string path = FixturePath(fixture);
    const Opened alone = OpenPath(path);
    ASSERT_EQ(alone.status, TESVAROV_OK);
    const std::vector<Bytes> expected = EverythingOf(alone.source.get());
    // A fresh source, so that the threads race to read its groups.
    const Opened shared = OpenPath(path);
    ASSERT_EQ(shared.status, TESVAROV_OK);
    std::vector<std::vector<Bytes>> got(kThreads);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < kThreads; ++i) {
      threads.emplace_back([&, i] { got[i] = EverythingOf(shared.source.get()); });
    }
    for (std::thread& thread : threads) thread.join();
    for (size_t i = 0; i < kThreads; ++i) EXPECT_EQ(got[i], expected) << "thread " << i;
  }
}

}  // namespace
}  // namespace tesvarov::testing
