/*
 * Starts COM and the WIC imaging factory for the calling thread. Also maps HRESULTs to platform
 * failures, with running out of memory always becoming kOutOfMemory.
 */
#include "imaging/wic_session.h"

#include "platform/png_codec_failure.h"

namespace tesvarov::imaging {

ComApartment::ComApartment()
    : result_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)), joined_(SUCCEEDED(result_)) {
  // RPC_E_CHANGED_MODE means the thread already has a single-threaded apartment. It then counts as
  // started, while joined_, already false, keeps the destructor from uninitialising it.
  if (result_ == RPC_E_CHANGED_MODE) result_ = S_OK;
}

ComApartment::~ComApartment() {
  if (joined_) CoUninitialize();
}

WicSession::WicSession() : result_(apartment_.result()) {
  // When the apartment fails, factory_ stays empty and result_ keeps COM's error.
  if (FAILED(result_)) return;
  // The first factory, which every Windows version with WIC has.
  result_ = CoCreateInstance(CLSID_WICImagingFactory1, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IWICImagingFactory, factory_.outVoid());
}

platform::Failure WicFailure(platform::FailureKind kind, HRESULT result) {
  if (result == E_OUTOFMEMORY) kind = platform::FailureKind::kOutOfMemory;
  return platform::FailureOf(kind, SystemCodeOf(result));
}

platform::Failure WicNotStarted(HRESULT result) {
  if (result == E_OUTOFMEMORY) return WicFailure(platform::FailureKind::kOutOfMemory, result);
  return platform::PngCodecFailure(platform::PngCodecStep::kNotStarted, SystemCodeOf(result));
}

}  // namespace tesvarov::imaging
