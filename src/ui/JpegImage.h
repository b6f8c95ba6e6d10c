// A JPEG picture: the compressed data, decoded in colour or, when Grayscale is set, through
// the decoder's grey output.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/Bitmap.h"

class TJpegImage : public TGraphic {
 public:
  TJpegImage() = default;
  TJpegImage(const TJpegImage& other);

  bool LoadFromBytes(const std::vector<uint8_t>& data);
  bool Grayscale() const { return FGrayscale; }
  void SetGrayscale(bool on);

  int Width() const override { return FPixels.Width(); }
  int Height() const override { return FPixels.Height(); }
  // The decoded picture, 24 bits per pixel.
  const TBitmap& Pixels() const { return FPixels; }

  void Draw(TCanvas& canvas, const TRect& rect) const override { FPixels.Draw(canvas, rect); }
  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TJpegImage>(*this); }

 private:
  bool Decode();

  std::vector<uint8_t> FData;
  bool FGrayscale = false;
  TBitmap FPixels;
};
