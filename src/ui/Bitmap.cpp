#include "ui/Bitmap.h"

#include <algorithm>
#include <cstring>

TBitmap::TBitmap(int width, int height, TPixelFormat format) { Allocate(width, height, format); }

TBitmap::TBitmap(const TBitmap& other) : TGraphic() { *this = other; }

TBitmap& TBitmap::operator=(const TBitmap& other) {
  if (this == &other) return *this;
  Allocate(other.FWidth, other.FHeight, other.FFormat);
  FAlpha = other.FAlpha;
  if (FBits && other.FBits) std::memcpy(FBits, other.FBits, size_t(Stride()) * FHeight);
  FCanvas.Brush = other.FCanvas.Brush;
  FCanvas.Pen = other.FCanvas.Pen;
  FCanvas.Font = other.FCanvas.Font;
  return *this;
}

TBitmap::~TBitmap() {
  FCanvas.SetHandle(nullptr);
  // The DIB section cannot be deleted while it is selected.
  if (FDc && FOldBitmap) SelectObject(FDc.Get(), FOldBitmap);
}

int TBitmap::Stride() const {
  const int bytes = FFormat == pf32bit ? 4 : 3;
  return (FWidth * bytes + 3) & ~3;
}

void TBitmap::Allocate(int width, int height, TPixelFormat format) {
  FCanvas.SetHandle(nullptr);
  if (FDc && FOldBitmap) SelectObject(FDc.Get(), FOldBitmap);
  FOldBitmap = nullptr;
  FBitmap.Reset();
  FBits = nullptr;
  FWidth = std::max(0, width);
  FHeight = std::max(0, height);
  FFormat = format;
  if (!FDc) FDc.Reset(CreateCompatibleDC(nullptr));
  if (FWidth > 0 && FHeight > 0) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = FWidth;
    info.bmiHeader.biHeight = -FHeight;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = format == pf32bit ? 32 : 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    FBitmap.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!FBitmap) {
      FWidth = FHeight = 0;
    } else {
      FBits = static_cast<uint8_t*>(bits);
      std::memset(FBits, 0, size_t(Stride()) * FHeight);
      FOldBitmap = SelectObject(FDc.Get(), FBitmap.Get());
    }
  }
  FCanvas.SetHandle(FDc.Get());
}

void TBitmap::SetSize(int width, int height) {
  if (width == FWidth && height == FHeight && (FBitmap || width <= 0 || height <= 0)) return;
  TBitmap old(*this);
  Allocate(width, height, FFormat);
  const int rows = std::min(FHeight, old.FHeight);
  const int bytes = std::min(Stride(), old.Stride());
  for (int y = 0; y < rows; ++y) std::memcpy(ScanLine(y), old.ScanLine(y), bytes);
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
  if (format == FFormat) return;
  TBitmap old(*this);
  Allocate(old.FWidth, old.FHeight, format);
  const int fromBytes = old.FFormat == pf32bit ? 4 : 3;
  const int toBytes = FFormat == pf32bit ? 4 : 3;
  for (int y = 0; y < FHeight; ++y) {
    const uint8_t* from = old.ScanLine(y);
    uint8_t* to = ScanLine(y);
    for (int x = 0; x < FWidth; ++x) {
      std::memcpy(to + x * toBytes, from + x * fromBytes, 3);
      if (toBytes == 4) to[x * 4 + 3] = 255;
    }
  }
  if (FFormat == pf24bit) FAlpha = afIgnored;
}

uint8_t* TBitmap::ScanLine(int row) { return FBits + size_t(Stride()) * row; }
const uint8_t* TBitmap::ScanLine(int row) const { return FBits + size_t(Stride()) * row; }

void TBitmap::Clear() {
  if (FBits) std::memset(FBits, 0, size_t(Stride()) * FHeight);
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) const { DrawTo(canvas.Handle(), rect); }

void TBitmap::DrawTo(HDC dc, const TRect& rect, uint8_t opacity) const {
  if (!FBitmap || !dc) return;
  GdiFlush();
  const bool perPixel = FFormat == pf32bit && FAlpha == afPremultiplied;
  if (perPixel || opacity != 255) {
    BLENDFUNCTION blend{AC_SRC_OVER, 0, opacity, BYTE(perPixel ? AC_SRC_ALPHA : 0)};
    // gdi32's own blend: the same call as msimg32's, without loading msimg32 at every start.
    GdiAlphaBlend(dc, rect.Left, rect.Top, rect.Width(), rect.Height(), FDc.Get(), 0, 0, FWidth,
                  FHeight, blend);
  } else if (rect.Width() == FWidth && rect.Height() == FHeight) {
    BitBlt(dc, rect.Left, rect.Top, FWidth, FHeight, FDc.Get(), 0, 0, SRCCOPY);
  } else {
    SetStretchBltMode(dc, HALFTONE);
    StretchBlt(dc, rect.Left, rect.Top, rect.Width(), rect.Height(), FDc.Get(), 0, 0, FWidth,
               FHeight, SRCCOPY);
  }
}

TBitmap TBitmap::Premultiplied() const {
  TBitmap result(*this);
  result.SetPixelFormat(pf32bit);
  GdiFlush();
  for (int y = 0; y < result.FHeight; ++y) {
    uint8_t* p = result.ScanLine(y);
    for (int x = 0; x < result.FWidth; ++x, p += 4) {
      const unsigned alpha = p[3];
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(p[c] * alpha / 255);
    }
  }
  result.FAlpha = afPremultiplied;
  return result;
}
