// Pixels that cannot be had are an answer, not the end of the caller's
// process: with the address space limited just beyond what the process
// holds (setrlimit in a child process), a call that must draw or scale a
// 4096 × 4096 image returns TESVAROV_OUT_OF_MEMORY. Linux builds without
// sanitizers only (tests/capi/CMakeLists.txt): their runtime reserves the
// address space for itself.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "imaging/rgba_image.h"
#include "tests/capi/capi_handles.h"
#include "tests/imaging/imaging_values.h"
#include "tests/support/icon_bytes.h"

namespace tesvarov::testing {
namespace {

constexpr size_t kMiB = size_t{1} << 20;

// An icon whose one image is a blank 4096 × 4096 PNG: a small file that
// draws to 64 MiB of pixels.
Bytes LargePngIcon() {
  const platform::Result<Bytes> png =
      EncodedPng(BlankImage(imaging::kMaxImageSide, imaging::kMaxImageSide));
  return png ? MakeIcoFile({*png}) : Bytes{};
}

// The address space this process holds now, from /proc/self/statm.
size_t AddressSpaceHeld() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  unsigned long pages = 0;
  const int read = std::fscanf(statm, "%lu", &pages);
  static_cast<void>(std::fclose(statm));
  return read == 1 ? pages * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// Lets the process grow by `headroom` bytes at most, then asks `call` and
// leaves with its status as the exit code.
[[noreturn]] void CallWithHeadroom(size_t headroom, tesvarov_status (*call)(tesvarov_source*),
                                   tesvarov_source* source) {
  const size_t held = AddressSpaceHeld();
  const rlimit limit{held + headroom, held + headroom};
  if (held == 0 || setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(100);
  std::_Exit(static_cast<int>(call(source)));
}

tesvarov_status DrawImage(tesvarov_source* source) {
  uint8_t* pixels = nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
  const tesvarov_status status =
      tesvarov_image_rgba(source, 0, 0, &pixels, &width, &height, nullptr);
  tesvarov_free(pixels);
  return status;
}

tesvarov_status DrawScaledToHalf(tesvarov_source* source) {
  uint8_t* pixels = nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
  const tesvarov_status status =
      tesvarov_best_rgba(source, 0, imaging::kMaxImageSide / 2, &pixels, &width, &height, nullptr);
  tesvarov_free(pixels);
  return status;
}

TEST(CApiMemory, PixelsThatCannotBeHadAreOutOfMemory) {
  const Bytes icon = LargePngIcon();
  ASSERT_FALSE(icon.empty());
  const Opened opened = OpenMemory(icon, "large.ico");
  ASSERT_EQ(opened.status, TESVAROV_OK);
  tesvarov_source* source = opened.source.get();
  // Drawing takes 64 MiB for the decoded pixels and 64 MiB for the copy
  // handed out; scaling to half takes 64 MiB for the drawing and 128 MiB
  // for its rows. 150 MiB is room for the first and not the second, so
  // that the scaling's own allocation is the one that fails.
  const struct {
    const char* what;
    size_t headroom;
    tesvarov_status (*call)(tesvarov_source*);
    tesvarov_status wanted;
  } cases[] = {
      {"drawing in 16 MiB", 16 * kMiB, DrawImage, TESVAROV_OUT_OF_MEMORY},
      {"drawing in 150 MiB", 150 * kMiB, DrawImage, TESVAROV_OK},
      {"drawing and scaling in 150 MiB", 150 * kMiB, DrawScaledToHalf, TESVAROV_OUT_OF_MEMORY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(CallWithHeadroom(c.headroom, c.call, source),
                ::testing::ExitedWithCode(static_cast<int>(c.wanted)), "");
  }
}

}  // namespace
}  // namespace tesvarov::testing
