/*
 * Loads libspng at run time and resolves each function in the list into one table. The first call
 * to Png does this once for the process; every later call returns that same answer, whether a
 * table or a failure.
 */
#include "imaging/png_library.h"
#include "platform/png_codec_failure.h"
#include "platform/posix/shared_library.h"

namespace tesvarov::imaging {
namespace {

constexpr const char* kLibraryName = "libspng.so.0";

// The library and its functions, kept for the process once loaded.
struct LoadedPng {
  platform::posix::SharedLibrary library{kLibraryName};
  PngLibrary functions;
  // Declared after library and functions, so both already exist when Resolve runs during
  // construction.
  platform::Result<const PngLibrary*> answer = Resolve();

  platform::Result<const PngLibrary*> Resolve() {
    if (!library.loaded()) {
      return platform::PngCodecFailure(platform::PngCodecStep::kLibraryNotLoaded);
    }
#define TESVAROV_PNG_RESOLVE(function, member) &&library.Resolve(#function, &functions.member)
    // The && chain stops at the first name that does not resolve.
    const bool resolved = true TESVAROV_PNG_FUNCTIONS(TESVAROV_PNG_RESOLVE);
#undef TESVAROV_PNG_RESOLVE
    if (!resolved) return platform::PngCodecFailure(platform::PngCodecStep::kFunctionMissing);
    return &functions;
  }
};

}  // namespace

platform::Result<const PngLibrary*> Png() {
  static const LoadedPng loaded;
  return loaded.answer;
}

}  // namespace tesvarov::imaging
