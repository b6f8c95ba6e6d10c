// A PNG picture: its pixels (32-bit, straight alpha) and the colour type its file declared.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/Bitmap.h"

enum TPngColorType : uint8_t {
  pctGrayscale = 0,
  pctRgb = 2,
  pctPalette = 3,
  pctGrayscaleAlpha = 4,
  pctRgba = 6,
};

class TPngImage : public TGraphic {
 public:
  TPngImage() = default;
  TPngImage(const TPngImage& other);

  // False when the data is not a PNG that decodes; the image is then empty.
  bool LoadFromBytes(const std::vector<uint8_t>& data);

  int Width() const override { return FPixels.Width(); }
  int Height() const override { return FPixels.Height(); }
  TPngColorType ColorType() const { return FColorType; }
  // Blue, green, red, alpha bytes per pixel; alpha not multiplied in.
  TBitmap& Pixels() { return FPixels; }
  const TBitmap& Pixels() const { return FPixels; }

  void Draw(TCanvas& canvas, const TRect& rect) const override;
  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TPngImage>(*this); }

 private:
  TBitmap FPixels;
  TPngColorType FColorType = pctRgba;
};
