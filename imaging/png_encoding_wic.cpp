// EncodePng with the Windows Imaging Component: its PNG encoder takes 32-bit
// BGRA (straight alpha) on every version, and writes it as 8-bit RGBA,
// non-interlaced, into a stream in memory.
#include "imaging/png_writing.h"

#include "imaging/wic_session.h"

namespace tesvarov::imaging {
namespace {

platform::Failure EncodingFailure(HRESULT result) {
  return WicFailure(platform::FailureKind::kCannotEncode, result);
}

platform::Result<OwnedArray<uint8_t>> InBgraOrder(const RgbaImage& image) {
  OwnedArray<uint8_t> bgra;
  if (!bgra.Allocate(image.pixels.size())) {
    return platform::FailureOf(platform::FailureKind::kOutOfMemory);
  }
  for (size_t at = 0; at < bgra.size(); at += 4) {
    bgra[at] = image.pixels[at + 2];
    bgra[at + 1] = image.pixels[at + 1];
    bgra[at + 2] = image.pixels[at];
    bgra[at + 3] = image.pixels[at + 3];
  }
  return bgra;
}

// The memory of an HGLOBAL locked for as long as its holder lives.
class LockedGlobal {
 public:
  explicit LockedGlobal(HGLOBAL memory)
      : memory_(memory), bytes_(static_cast<const uint8_t*>(GlobalLock(memory))) {}
  LockedGlobal(const LockedGlobal&) = delete;
  LockedGlobal& operator=(const LockedGlobal&) = delete;
  ~LockedGlobal() {
    if (bytes_ != nullptr) GlobalUnlock(memory_);
  }

  const uint8_t* bytes() const { return bytes_; }

 private:
  HGLOBAL memory_;
  const uint8_t* bytes_;
};

// The stream's bytes from its start, in one write: the stream's own memory,
// not a copy of it.
platform::Status WriteStreamBytes(IStream* stream, platform::ByteSink& sink) {
  ULARGE_INTEGER end{};
  HRESULT result = stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_END, &end);
  if (SUCCEEDED(result) && end.QuadPart > MAXDWORD) result = E_OUTOFMEMORY;
  HGLOBAL memory = nullptr;
  if (SUCCEEDED(result)) result = GetHGlobalFromStream(stream, &memory);
  if (FAILED(result)) return EncodingFailure(result);
  const LockedGlobal locked(memory);
  if (locked.bytes() == nullptr) {
    return platform::FailureOf(platform::FailureKind::kCannotEncode, GetLastError());
  }
  return sink.Write({locked.bytes(), static_cast<size_t>(end.QuadPart)});
}

}  // namespace

platform::Status EncodePng(const RgbaImage& image, platform::ByteSink& sink) {
  if (image.width == 0 || image.height == 0 ||
      image.pixels.size() != size_t{image.width} * image.height * 4 ||
      image.pixels.size() > MAXDWORD) {
    return platform::FailureOf(platform::FailureKind::kCannotEncode);
  }
  const WicSession wic;
  if (FAILED(wic.result())) return WicNotStarted(wic.result());
  ComPointer<IStream> stream;
  // The stream owns its memory and frees it when released.
  HRESULT result = CreateStreamOnHGlobal(nullptr, TRUE, stream.out());
  ComPointer<IWICBitmapEncoder> encoder;
  if (SUCCEEDED(result)) {
    result = wic.factory()->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out());
  }
  if (SUCCEEDED(result)) result = encoder->Initialize(stream.get(), WICBitmapEncoderNoCache);
  ComPointer<IWICBitmapFrameEncode> frame;
  ComPointer<IPropertyBag2> options;
  if (SUCCEEDED(result)) result = encoder->CreateNewFrame(frame.out(), options.out());
  // The default options: no interlacing, the encoder's own filter choice.
  if (SUCCEEDED(result)) result = frame->Initialize(options.get());
  if (SUCCEEDED(result)) result = frame->SetSize(image.width, image.height);
  WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
  if (SUCCEEDED(result)) result = frame->SetPixelFormat(&format);
  if (FAILED(result)) return EncodingFailure(result);
  // The encoder answers with the nearest format it takes; only BGRA keeps
  // every pixel.
  if (!IsEqualGUID(format, GUID_WICPixelFormat32bppBGRA)) {
    return platform::FailureOf(platform::FailureKind::kCannotEncode);
  }
  platform::Result<OwnedArray<uint8_t>> bgra = InBgraOrder(image);
  if (!bgra) return bgra.failure();
  result = frame->WritePixels(image.height, image.width * 4, static_cast<UINT>(bgra->size()),
                              bgra->data());
  if (SUCCEEDED(result)) result = frame->Commit();
  if (SUCCEEDED(result)) result = encoder->Commit();
  if (FAILED(result)) return EncodingFailure(result);
  return WriteStreamBytes(stream.get(), sink);
}

}  // namespace tesvarov::imaging
