// DecodePng with the Windows Imaging Component. WIC's PNG decoder reads the
// bytes through a stream over them; its pixels come out as 32-bit BGRA
// (straight alpha, tRNS applied, no gamma correction) and are put in RGBA
// order here.
#include "imaging/png_decoding.h"

#include <optional>
#include <span>
#include <utility>

#include "imaging/wic_session.h"

namespace tesvarov::imaging {
namespace {

// Where IHDR's width and height lie: behind the signature, the chunk's
// length and its type.
constexpr uint64_t kIhdrWidthAt = 16;
constexpr uint64_t kIhdrHeightAt = 20;

platform::Failure UndecodablePng(HRESULT result) {
  if (result == E_OUTOFMEMORY) return WicFailure(platform::FailureKind::kOutOfMemory, result);
  platform::Failure failure = platform::CannotDraw(platform::DrawingProblem::kBadPng);
  failure.systemCode = SystemCodeOf(result);
  return failure;
}

bool SideFits(uint32_t side) { return side != 0 && side <= kMaxImageSide; }

}  // namespace

platform::Result<RgbaImage> DecodePng(formats::ByteView bytes) {
  // The header's sides are checked before WIC is handed the bytes, so that
  // no decoder allocates for a picture that would be refused anyway.
  const std::optional<uint32_t> headerWidth = bytes.Be32(kIhdrWidthAt);
  const std::optional<uint32_t> headerHeight = bytes.Be32(kIhdrHeightAt);
  if (!headerWidth || !headerHeight) return platform::CannotDraw(platform::DrawingProblem::kBadPng);
  if (!SideFits(*headerWidth) || !SideFits(*headerHeight)) {
    return platform::CannotDraw(platform::DrawingProblem::kBadSize);
  }
  const std::span<const uint8_t> held = bytes.bytes();
  if (held.size() > MAXDWORD) return platform::CannotDraw(platform::DrawingProblem::kBadSize);

  const WicSession wic;
  if (FAILED(wic.result())) {
    platform::Failure failure = platform::CannotDraw(platform::DrawingProblem::kNoPngCodec);
    failure.systemCode = SystemCodeOf(wic.result());
    return failure;
  }
  ComPointer<IWICStream> stream;
  HRESULT result = wic.factory()->CreateStream(stream.out());
  // WIC only reads from the memory a stream is made over.
  if (SUCCEEDED(result)) {
    result = stream->InitializeFromMemory(const_cast<BYTE*>(held.data()),
                                          static_cast<DWORD>(held.size()));
  }
  ComPointer<IWICBitmapDecoder> decoder;
  if (SUCCEEDED(result)) {
    result = wic.factory()->CreateDecoder(GUID_ContainerFormatPng, nullptr, decoder.out());
  }
  if (SUCCEEDED(result)) result = decoder->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand);
  ComPointer<IWICBitmapFrameDecode> frame;
  if (SUCCEEDED(result)) result = decoder->GetFrame(0, frame.out());
  UINT width = 0;
  UINT height = 0;
  if (SUCCEEDED(result)) result = frame->GetSize(&width, &height);
  if (FAILED(result)) return UndecodablePng(result);
  if (width != *headerWidth || height != *headerHeight)
    return platform::CannotDraw(platform::DrawingProblem::kBadPng);

  ComPointer<IWICFormatConverter> converter;
  result = wic.factory()->CreateFormatConverter(converter.out());
  if (SUCCEEDED(result)) {
    result =
        converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                              nullptr, 0.0, WICBitmapPaletteTypeCustom);
  }
  if (FAILED(result)) return UndecodablePng(result);
  platform::Result<RgbaImage> decoded = NewRgbaImage(width, height);
  if (!decoded) return decoded.failure();
  OwnedArray<uint8_t>& pixels = decoded->pixels;
  result =
      converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.size()), pixels.data());
  if (FAILED(result)) return UndecodablePng(result);
  for (size_t at = 0; at < pixels.size(); at += 4) std::swap(pixels[at], pixels[at + 2]);
  return decoded;
}

}  // namespace tesvarov::imaging
