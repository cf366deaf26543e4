/*
 * A WIC session made only to test it; a failed start becomes WicNotStarted's failure.
 */
#include "imaging/png_codec.h"

#include "imaging/wic_session.h"

namespace tesvarov::imaging {

platform::Status PngCodecAvailable() {
  const WicSession wic;
  if (FAILED(wic.result())) return WicNotStarted(wic.result());
  return {};
}

}  // namespace tesvarov::imaging
