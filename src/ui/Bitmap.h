// A device-independent bitmap (top-down DIB section) of 24 or 32 bits per pixel with its own
// memory DC and canvas. 32-bit bitmaps may hold premultiplied alpha (blue, green, red, alpha
// bytes); they are then drawn with per-pixel alpha.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ui/Canvas.h"
#include "ui/GdiHandles.h"
#include "ui/Graphic.h"

enum TPixelFormat { pf24bit, pf32bit };
enum TAlphaFormat { afIgnored, afPremultiplied };

class TBitmap : public TGraphic {
 public:
  TBitmap() = default;
  TBitmap(int width, int height, TPixelFormat format = pf32bit);
  TBitmap(const TBitmap& other);
  TBitmap& operator=(const TBitmap& other);
  ~TBitmap() override;

  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  TPixelFormat PixelFormat() const { return FFormat; }
  TAlphaFormat AlphaFormat() const { return FAlpha; }
  void SetAlphaFormat(TAlphaFormat alpha) { FAlpha = alpha; }

  // Keeps the content that still fits; new pixels are 0 (transparent black).
  void SetSize(int width, int height);
  // Converts the content; from 32 to 24 bits the alpha is dropped.
  void SetPixelFormat(TPixelFormat format);

  // Rows are top-down; a row of a 24-bit bitmap is padded to four bytes.
  uint8_t* ScanLine(int row);
  const uint8_t* ScanLine(int row) const;
  int Stride() const;
  // 32-bit only: the pixel as 0xAARRGGBB, as stored.
  uint32_t& Pixel32(int x, int y) { return reinterpret_cast<uint32_t*>(ScanLine(y))[x]; }
  uint32_t Pixel32(int x, int y) const { return reinterpret_cast<const uint32_t*>(ScanLine(y))[x]; }
  void Clear();

  HBITMAP Handle() const { return FBitmap.Get(); }
  HDC Dc() const { return FDc.Get(); }
  TCanvas& Canvas() { return FCanvas; }

  void Draw(TCanvas& canvas, const TRect& rect) const override;
  // Composites onto the DC: per-pixel alpha for premultiplied 32-bit content, times opacity.
  void DrawTo(HDC dc, const TRect& rect, uint8_t opacity = 255) const;
  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TBitmap>(*this); }

  // A 32-bit copy whose colour samples are multiplied by their alpha, for composition.
  TBitmap Premultiplied() const;

 private:
  void Allocate(int width, int height, TPixelFormat format);

  int FWidth = 0;
  int FHeight = 0;
  TPixelFormat FFormat = pf32bit;
  TAlphaFormat FAlpha = afIgnored;
  uint8_t* FBits = nullptr;  // owned by FBitmap
  TMemoryDc FDc;
  TBitmapHandle FBitmap;
  HGDIOBJ FOldBitmap = nullptr;
  TCanvas FCanvas;
};
