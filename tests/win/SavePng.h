// Saves a painted picture as build/win/views/<name> for a person to look at.
#pragma once

#include <gtest/gtest.h>
#include <wincodec.h>

#include <filesystem>
#include <string>
#include <vector>

#include "UiTestFiles.h"
#include "platform/win32/ComOwners.h"
#include "ui/Bitmap.h"

// Saves the picture through the system's PNG encoder.
inline void SavePng(const TBitmap& bitmap, const std::wstring& name) {
  const std::filesystem::path dir(BesideTestProgram(L"..\\..\\views"));
  std::filesystem::create_directories(dir);
  const TComApartment com;
  TComPtr<IWICImagingFactory> factory;
  TComPtr<IWICStream> stream;
  TComPtr<IWICBitmapEncoder> encoder;
  TComPtr<IWICBitmapFrameEncode> frame;
  const std::wstring path = (dir / name).wstring();
  ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                         IID_IWICImagingFactory, factory.PutVoid())));
  ASSERT_TRUE(SUCCEEDED(factory->CreateStream(stream.Put())));
  ASSERT_TRUE(SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)));
  ASSERT_TRUE(SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Put())));
  ASSERT_TRUE(SUCCEEDED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)));
  ASSERT_TRUE(SUCCEEDED(encoder->CreateNewFrame(frame.Put(), nullptr)));
  ASSERT_TRUE(SUCCEEDED(frame->Initialize(nullptr)));
  ASSERT_TRUE(SUCCEEDED(frame->SetSize(bitmap.Width(), bitmap.Height())));
  WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGR;
  ASSERT_TRUE(SUCCEEDED(frame->SetPixelFormat(&format)));
  std::vector<uint32_t> rows(size_t(bitmap.Width()) * bitmap.Height());
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      rows[size_t(y) * bitmap.Width() + x] = bitmap.Pixel32(x, y);
  const UINT stride = UINT(bitmap.Width()) * 4;
  ASSERT_TRUE(SUCCEEDED(frame->WritePixels(UINT(bitmap.Height()), stride, UINT(rows.size() * 4),
                                           reinterpret_cast<BYTE*>(rows.data()))));
  ASSERT_TRUE(SUCCEEDED(frame->Commit()));
  ASSERT_TRUE(SUCCEEDED(encoder->Commit()));
}
