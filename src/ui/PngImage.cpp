#include "ui/PngImage.h"

#include "ui/WicCodec.h"

TPngImage::TPngImage(const TPngImage& other)
    : TGraphic(), FPixels(other.FPixels), FColorType(other.FColorType) {}

bool TPngImage::LoadFromBytes(const std::vector<uint8_t>& data) {
  FPixels = TBitmap();
  // The colour type is byte 25: after the signature, the IHDR chunk's length, name, width,
  // height and bit depth.
  if (DetectImageFormat(data.data(), data.size()) != ifPng || data.size() < 26) return false;
  TDecodedImage image;
  if (!DecodeImage(data.data(), data.size(), dtBgra, image)) return false;
  FColorType = static_cast<TPngColorType>(data[25]);
  FPixels = *image.Frames[0].Pixels;
  return true;
}

void TPngImage::Draw(TCanvas& canvas, const TRect& rect) const {
  if (Empty()) return;
  FPixels.Premultiplied().Draw(canvas, rect);
}
