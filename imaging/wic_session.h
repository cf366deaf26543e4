// What every use of the Windows Imaging Component needs: COM started on the
// calling thread for as long as the call lasts, and the imaging factory.
// The command line writes a batch from several threads at once, so each call
// joins the multithreaded apartment itself and leaves it when done.
#pragma once

#include <windows.h>
// wincodec.h needs windows.h first.
#include <wincodec.h>

#include <cstdint>

#include "platform/failure.h"

namespace tesvarov::imaging {

// A COM interface pointer released when its holder goes.
template <typename Interface>
class ComPointer {
 public:
  ComPointer() = default;
  ComPointer(const ComPointer&) = delete;
  ComPointer& operator=(const ComPointer&) = delete;
  ~ComPointer() {
    if (pointer_ != nullptr) pointer_->Release();
  }

  Interface* get() const { return pointer_; }
  Interface* operator->() const { return pointer_; }
  // Where a call that hands out a pointer puts it; only on an empty holder.
  Interface** out() { return &pointer_; }
  void** outVoid() { return reinterpret_cast<void**>(&pointer_); }

 private:
  Interface* pointer_ = nullptr;
};

// COM on this thread for the holder's life: CoInitializeEx in the
// multithreaded apartment, balanced by CoUninitialize. A thread that its
// owner has already put in a single-threaded apartment keeps it (WIC's
// objects work in either) and is not uninitialised here.
class ComApartment {
 public:
  ComApartment();
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  ~ComApartment();

  HRESULT result() const { return result_; }

 private:
  HRESULT result_;
  bool joined_;
};

// The imaging factory in this thread's apartment. Declared before the
// objects a call makes from it, so that they are released while COM is
// still started.
class WicSession {
 public:
  WicSession();

  // S_OK, or why COM or the factory could not be started.
  HRESULT result() const { return result_; }
  IWICImagingFactory* factory() const { return factory_.get(); }

 private:
  ComApartment apartment_;  // first made, last gone
  ComPointer<IWICImagingFactory> factory_;
  HRESULT result_;
};

// A failure of `kind` carrying the HRESULT as its system code; kOutOfMemory
// whatever the kind when WIC ran out of memory.
platform::Failure WicFailure(platform::FailureKind kind, HRESULT result);

// The codec cannot be used: COM or the imaging factory did not start.
// kNoPngLibrary with PngCodecStep::kNotStarted and the HRESULT as the
// system code (kOutOfMemory when that is why).
platform::Failure WicNotStarted(HRESULT result);

inline uint32_t SystemCodeOf(HRESULT result) { return static_cast<uint32_t>(result); }

}  // namespace tesvarov::imaging
