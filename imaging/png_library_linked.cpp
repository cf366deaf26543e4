/*
 * Answers with a table filled at compile time from the PNG function list, so that every call
 * returns the same address and never fails.
 */
#include "imaging/png_library.h"

namespace tesvarov::imaging {

platform::Result<const PngLibrary*> Png() {
// NOLINTNEXTLINE(bugprone-macro-parentheses): the arguments are names
#define TESVAROV_PNG_LINKED(function, member) .member = &function,
  static constexpr PngLibrary kLinked = {TESVAROV_PNG_FUNCTIONS(TESVAROV_PNG_LINKED)};
#undef TESVAROV_PNG_LINKED
  return &kLinked;
}

}  // namespace tesvarov::imaging
