#include <memory>
#include <new>

#include "imaging/png_library.h"
#include "platform/posix/shared_library.h"

namespace tesvarov::imaging {
namespace {

constexpr const char* kLibraryName = "libspng.so.0";

struct LoadedPng {
  platform::posix::SharedLibrary library{kLibraryName};
  PngLibrary functions;
};

}  // namespace

const PngLibrary* Png(std::string* problem) {
  // Loaded at the first call and kept for the process.
  static const std::unique_ptr<LoadedPng> loaded(new (std::nothrow) LoadedPng);
  if (!loaded) {
    if (problem != nullptr) *problem = "no memory";
    return nullptr;
  }
  static const bool resolved = [] {
    platform::posix::SharedLibrary& library = loaded->library;
    PngLibrary& png = loaded->functions;
#define TESVAROV_PNG_RESOLVE(function, member) &&library.Resolve(#function, &png.member)
    return library.loaded() TESVAROV_PNG_FUNCTIONS(TESVAROV_PNG_RESOLVE);
#undef TESVAROV_PNG_RESOLVE
  }();
  if (!resolved) {
    if (problem != nullptr) *problem = loaded->library.problem();
    return nullptr;
  }
  return &loaded->functions;
}

}  // namespace tesvarov::imaging
