#include "ui/JpegImage.h"

#include "ui/WicCodec.h"

TJpegImage::TJpegImage(const TJpegImage& other)
    : TGraphic(), FData(other.FData), FGrayscale(other.FGrayscale), FPixels(other.FPixels) {}

bool TJpegImage::LoadFromBytes(const std::vector<uint8_t>& data) {
  FData = data;
  return Decode();
}

void TJpegImage::SetGrayscale(bool on) {
  if (on == FGrayscale) return;
  FGrayscale = on;
  Decode();
}

bool TJpegImage::Decode() {
  FPixels = TBitmap();
  if (DetectImageFormat(FData.data(), FData.size()) != ifJpeg) return false;
  TDecodedImage image;
  if (!DecodeImage(FData.data(), FData.size(), FGrayscale ? dtGray : dtBgr, image)) return false;
  FPixels = *image.Frames[0].Pixels;
  return true;
}
