// Why the PNG codec cannot be used: the step of making it ready that
// failed, carried as the detail of a kNoPngLibrary failure. Made by the
// imaging layer where libspng is loaded or WIC is started; worded by
// FailureText (failure_text.h).
#pragma once

#include <cstdint>

#include "platform/failure.h"

namespace tesvarov::platform {

enum class PngCodecStep : uint16_t {
  kUnknown,
  kLibraryNotLoaded,  // the shared library is missing, or the loader refuses it
  kFunctionMissing,   // the library lacks a function that is called
  kNotStarted,        // the system's codec does not start (the HRESULT is the system code)
};

constexpr Failure PngCodecFailure(PngCodecStep step, uint32_t systemCode = 0) {
  return Failure{FailureKind::kNoPngLibrary, systemCode, static_cast<uint16_t>(step)};
}

constexpr PngCodecStep PngCodecStepOf(const Failure& failure) {
  if (failure.kind != FailureKind::kNoPngLibrary) return PngCodecStep::kUnknown;
  return static_cast<PngCodecStep>(failure.detail);
}

}  // namespace tesvarov::platform
