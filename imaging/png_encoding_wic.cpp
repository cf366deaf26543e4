// EncodePng with the Windows Imaging Component: its PNG encoder takes 32-bit
// BGRA (straight alpha) on every version, and writes it as 8-bit RGBA,
// non-interlaced, into a stream in memory.
#include "imaging/png_writing.h"

#include <utility>
#include <vector>

#include "imaging/wic_session.h"

namespace tesvarov::imaging {
namespace {

platform::Failure EncodingFailure(HRESULT result) {
  return WicFailure(platform::FailureKind::kCannotEncode, result);
}

std::vector<uint8_t> InBgraOrder(const RgbaImage& image) {
  std::vector<uint8_t> bgra = image.pixels;
  for (size_t at = 0; at < bgra.size(); at += 4) std::swap(bgra[at], bgra[at + 2]);
  return bgra;
}

// The stream's bytes from its start.
platform::Result<std::vector<uint8_t>> StreamBytes(IStream* stream) {
  ULARGE_INTEGER end{};
  HRESULT result = stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_END, &end);
  if (SUCCEEDED(result) && end.QuadPart > MAXDWORD) result = E_OUTOFMEMORY;
  if (SUCCEEDED(result)) result = stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
  if (FAILED(result)) return EncodingFailure(result);
  std::vector<uint8_t> bytes(static_cast<size_t>(end.QuadPart));
  ULONG read = 0;
  result = stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
  if (FAILED(result)) return EncodingFailure(result);
  if (read != bytes.size()) return platform::FailureOf(platform::FailureKind::kCannotEncode);
  return bytes;
}

}  // namespace

platform::Result<std::vector<uint8_t>> EncodePng(const RgbaImage& image) {
  if (image.width == 0 || image.height == 0 ||
      image.pixels.size() != size_t{image.width} * image.height * 4 ||
      image.pixels.size() > MAXDWORD) {
    return platform::FailureOf(platform::FailureKind::kCannotEncode);
  }
  const WicSession wic;
  if (FAILED(wic.result())) return EncodingFailure(wic.result());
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
  std::vector<uint8_t> bgra = InBgraOrder(image);
  result = frame->WritePixels(image.height, image.width * 4, static_cast<UINT>(bgra.size()),
                              bgra.data());
  if (SUCCEEDED(result)) result = frame->Commit();
  if (SUCCEEDED(result)) result = encoder->Commit();
  if (FAILED(result)) return EncodingFailure(result);
  return StreamBytes(stream.get());
}

}  // namespace tesvarov::imaging
