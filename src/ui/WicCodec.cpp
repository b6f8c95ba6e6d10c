#include "ui/WicCodec.h"

#include <windows.h>

#include <objbase.h>
#include <propidl.h>
#include <wincodec.h>

#include <cstring>

#include "platform/win32/ComOwners.h"
#include "ui/model/PngDecode.h"

namespace {

// A PROPVARIANT cleared at the end of its scope.
struct TPropVariant {
  PROPVARIANT Value;
  TPropVariant() { PropVariantInit(&Value); }
  TPropVariant(const TPropVariant&) = delete;
  TPropVariant& operator=(const TPropVariant&) = delete;
  ~TPropVariant() { PropVariantClear(&Value); }
};

int ReadMetadataNumber(IWICMetadataQueryReader* reader, const wchar_t* name, int fallback) {
  if (!reader) return fallback;
  TPropVariant value;
  if (FAILED(reader->GetMetadataByName(name, &value.Value))) return fallback;
  switch (value.Value.vt) {
    case VT_UI1:
      return value.Value.bVal;
    case VT_UI2:
      return value.Value.uiVal;
    case VT_UI4:
      return static_cast<int>(value.Value.ulVal);
    default:
      return fallback;
  }
}

bool HasAlpha(IWICBitmapFrameDecode* frame) {
  WICPixelFormatGUID format{};
  if (FAILED(frame->GetPixelFormat(&format))) return false;
  return IsEqualGUID(format, GUID_WICPixelFormat32bppBGRA) ||
         IsEqualGUID(format, GUID_WICPixelFormat32bppRGBA) ||
         IsEqualGUID(format, GUID_WICPixelFormat64bppRGBA) ||
         IsEqualGUID(format, GUID_WICPixelFormat32bppPBGRA) ||
         IsEqualGUID(format, GUID_WICPixelFormat8bppIndexed) ||
         IsEqualGUID(format, GUID_WICPixelFormat4bppIndexed) ||
         IsEqualGUID(format, GUID_WICPixelFormat2bppIndexed) ||
         IsEqualGUID(format, GUID_WICPixelFormat1bppIndexed);
}

bool DecodeFrame(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame, TDecodeTarget target,
                 bool animated, TDecodedFrame& out) {
  UINT width = 0;
  UINT height = 0;
  if (FAILED(frame->GetSize(&width, &height)) || width == 0 || height == 0) return false;
  TComPtr<IWICFormatConverter> converter;
  if (FAILED(factory->CreateFormatConverter(converter.Put()))) return false;
  const WICPixelFormatGUID& format = target == dtBgra   ? GUID_WICPixelFormat32bppBGRA
                                     : target == dtGray ? GUID_WICPixelFormat8bppGray
                                                        : GUID_WICPixelFormat24bppBGR;
  if (FAILED(converter->Initialize(frame, format, WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom))) {
    return false;
  }
  out.Pixels =
      std::make_unique<TBitmap>(int(width), int(height), target == dtBgra ? pf32bit : pf24bit);
  if (out.Pixels->Empty()) return false;
  GdiFlush();
  if (target == dtGray) {
    std::vector<BYTE> grey(size_t(width) * height);
    if (FAILED(converter->CopyPixels(nullptr, width, UINT(grey.size()), grey.data()))) {
      return false;
    }
    for (UINT y = 0; y < height; ++y) {
      uint8_t* row = out.Pixels->ScanLine(int(y));
      for (UINT x = 0; x < width; ++x) std::memset(row + x * 3, grey[size_t(y) * width + x], 3);
    }
  } else {
    const UINT stride = UINT(out.Pixels->Stride());
    if (FAILED(converter->CopyPixels(nullptr, stride, stride * height, out.Pixels->ScanLine(0)))) {
      return false;
    }
  }
  out.SourceHasAlpha = HasAlpha(frame);
  // Only a GIF frame has a place, a delay and a disposal of its own.
  TComPtr<IWICMetadataQueryReader> metadata;
  if (animated && SUCCEEDED(frame->GetMetadataQueryReader(metadata.Put()))) {
    out.Left = ReadMetadataNumber(metadata.Get(), L"/imgdesc/Left", 0);
    out.Top = ReadMetadataNumber(metadata.Get(), L"/imgdesc/Top", 0);
    out.DelayMs = ReadMetadataNumber(metadata.Get(), L"/grctlext/Delay", 0) * 10;
    out.Disposal = ReadMetadataNumber(metadata.Get(), L"/grctlext/Disposal", 0);
  }
  return true;
}

// The decoder of a format known by its first bytes is made by its class: finding one from the
// stream asks every installed decoder in turn, which costs tens of milliseconds a picture.
HRESULT CreateDecoder(IWICImagingFactory* factory, IWICStream* stream, TImageFormat format,
                      TComPtr<IWICBitmapDecoder>& decoder) {
  const CLSID* known = format == ifPng    ? &CLSID_WICPngDecoder
                       : format == ifGif  ? &CLSID_WICGifDecoder
                       : format == ifJpeg ? &CLSID_WICJpegDecoder
                       : format == ifBmp  ? &CLSID_WICBmpDecoder
                                          : nullptr;
  if (known &&
      SUCCEEDED(CoCreateInstance(*known, nullptr, CLSCTX_INPROC_SERVER, IID_IWICBitmapDecoder,
                                 decoder.PutVoid())) &&
      SUCCEEDED(decoder->Initialize(stream, WICDecodeMetadataCacheOnDemand))) {
    return S_OK;
  }
  decoder.Reset();
  return factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand,
                                          decoder.Put());
}

// The program's own pictures are RGBA PNG: decoded here, the imaging component is not started
// for them, which saves every start of the program its loading.
bool DecodeRgbaPngImage(const uint8_t* data, size_t size, TDecodedImage& image) {
  TRgbaPicture picture;
  if (!DecodeRgbaPng({data, size}, picture)) return false;
  TDecodedFrame frame;
  frame.Pixels = std::make_unique<TBitmap>(picture.Width, picture.Height, pf32bit);
  if (frame.Pixels->Empty()) return false;
  frame.SourceHasAlpha = true;
  GdiFlush();
  const size_t rowBytes = size_t(picture.Width) * 4;
  for (int y = 0; y < picture.Height; ++y) {
    std::memcpy(frame.Pixels->ScanLine(y), picture.Pixels.data() + size_t(y) * picture.Width,
                rowBytes);
  }
  image = {};
  image.ScreenWidth = picture.Width;
  image.ScreenHeight = picture.Height;
  image.Frames.push_back(std::move(frame));
  return true;
}

}  // namespace

TImageFormat DetectImageFormat(const uint8_t* data, size_t size) {
  static constexpr uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (size >= 8 && std::memcmp(data, png, 8) == 0) return ifPng;
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ifJpeg;
  if (size >= 6 && std::memcmp(data, "GIF8", 4) == 0) return ifGif;
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return ifBmp;
  return ifUnknown;
}

bool DecodeImage(const uint8_t* data, size_t size, TDecodeTarget target, TDecodedImage& image) {
  if (target == dtBgra && data && DetectImageFormat(data, size) == ifPng &&
      DecodeRgbaPngImage(data, size, image)) {
    return true;
  }
  return DecodeImageWithWic(data, size, target, image);
}

bool DecodeImageWithWic(const uint8_t* data, size_t size, TDecodeTarget target,
                        TDecodedImage& image) {
  image = {};
  if (!data || size == 0 || size > 0x7FFFFFFF) return false;
  // COM for the duration of one decode, on whatever thread decodes.
  const TComApartment com;
  TComPtr<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, factory.PutVoid()))) {
    return false;
  }
  TComPtr<IWICStream> stream;
  if (FAILED(factory->CreateStream(stream.Put())) ||
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(data), DWORD(size)))) {
    return false;
  }
  const TImageFormat format = DetectImageFormat(data, size);
  TComPtr<IWICBitmapDecoder> decoder;
  if (FAILED(CreateDecoder(factory.Get(), stream.Get(), format, decoder))) return false;
  UINT count = 0;
  if (FAILED(decoder->GetFrameCount(&count)) || count == 0) return false;
  for (UINT i = 0; i < count; ++i) {
    TComPtr<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(i, frame.Put()))) break;
    TDecodedFrame decoded;
    if (!DecodeFrame(factory.Get(), frame.Get(), target, format == ifGif, decoded)) break;
    image.Frames.push_back(std::move(decoded));
  }
  if (image.Frames.empty()) return false;
  image.ScreenWidth = image.Frames[0].Pixels->Width();
  image.ScreenHeight = image.Frames[0].Pixels->Height();
  TComPtr<IWICMetadataQueryReader> metadata;
  if (format == ifGif && SUCCEEDED(decoder->GetMetadataQueryReader(metadata.Put()))) {
    image.ScreenWidth = ReadMetadataNumber(metadata.Get(), L"/logscrdesc/Width", image.ScreenWidth);
    image.ScreenHeight =
        ReadMetadataNumber(metadata.Get(), L"/logscrdesc/Height", image.ScreenHeight);
  }
  return true;
}
