#include "ui/Picture.h"

#include <windows.h>

#include <fstream>
#include <iterator>

#include "platform/win32/Win32Handles.h"
#include "ui/Bitmap.h"
#include "ui/GdiHandles.h"
#include "ui/GifImage.h"
#include "ui/JpegImage.h"
#include "ui/PngImage.h"
#include "ui/WicCodec.h"

namespace {

std::unique_ptr<TGraphic> LoadBitmap(const std::vector<uint8_t>& data) {
  TDecodedImage image;
  if (!DecodeImage(data.data(), data.size(), dtBgra, image)) return nullptr;
  TDecodedFrame& frame = image.Frames[0];
  if (!frame.SourceHasAlpha) frame.Pixels->SetPixelFormat(pf24bit);
  return std::move(frame.Pixels);
}

template <typename T>
std::unique_ptr<TGraphic> Load(const std::vector<uint8_t>& data) {
  auto graphic = std::make_unique<T>();
  if (!graphic->LoadFromBytes(data)) return nullptr;
  return graphic;
}

}  // namespace

bool TPicture::LoadFromBytes(const std::vector<uint8_t>& data) {
  switch (DetectImageFormat(data.data(), data.size())) {
    case ifPng:
      FGraphic = Load<TPngImage>(data);
      break;
    case ifJpeg:
      FGraphic = Load<TJpegImage>(data);
      break;
    case ifGif:
      FGraphic = Load<TGifImage>(data);
      break;
    case ifBmp:
      FGraphic = LoadBitmap(data);
      break;
    default:
      FGraphic.reset();
      break;
  }
  return FGraphic != nullptr;
}

bool TPicture::LoadFromFile(const std::wstring& fileName) {
  TKernelHandle file(
      FileHandleOrNull(CreateFileW(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
  LARGE_INTEGER size{};
  if (!file || !GetFileSizeEx(file.Get(), &size) || size.QuadPart > 0x7FFFFFFF) {
    FGraphic.reset();
    return false;
  }
  std::vector<uint8_t> data(size_t(size.QuadPart));
  DWORD read = 0;
  if (!data.empty() && (!ReadFile(file.Get(), data.data(), DWORD(data.size()), &read, nullptr) ||
                        read != data.size())) {
    FGraphic.reset();
    return false;
  }
  return LoadFromBytes(data);
}

bool TPicture::LoadFromResource(const std::wstring& name, const std::wstring& type) {
  return LoadFromBytes(ReadResourceBytes(name, type));
}
