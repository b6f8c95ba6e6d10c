#include "shell/UntGraphicFilterObject.h"

#include "ui/Bitmap.h"
#include "ui/GifImage.h"
#include "ui/JpegImage.h"
#include "ui/Picture.h"
#include "ui/PngImage.h"

namespace {

// (B + G + R) / 3 into all three samples; bytesPerPixel 3 or 4, the fourth byte untouched.
void GreyPixels(TBitmap& bitmap) {
  GdiFlush();
  const int bytes = bitmap.PixelFormat() == pf32bit ? 4 : 3;
  for (int y = 0; y < bitmap.Height(); ++y) {
    uint8_t* p = bitmap.ScanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x, p += bytes) {
      const uint8_t grey = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
      p[0] = p[1] = p[2] = grey;
    }
  }
}

std::unique_ptr<TBitmap> GreyBitmap(const TBitmap& source) {
  auto copy = std::make_unique<TBitmap>(source);
  copy->SetPixelFormat(pf24bit);
  GreyPixels(*copy);
  return copy;
}

}  // namespace

std::unique_ptr<TPicture> TGraphicFilter::applyFilter(const TPicture* dest,
                                                      TGraphicFilterType gft) const {
  auto result = std::make_unique<TPicture>();
  if (!dest || gft != gftGrayscale) return result;
  const TGraphic* graphic = dest->Graphic();
  if (const auto* png = dynamic_cast<const TPngImage*>(graphic)) {
    auto copy = std::make_unique<TPngImage>(*png);
    // Palette images are greyed through their expanded pixels, which greys the palette.
    if (copy->ColorType() != pctGrayscale && copy->ColorType() != pctGrayscaleAlpha) {
      GreyPixels(copy->Pixels());
    }
    result->SetGraphic(std::move(copy));
  } else if (const auto* jpeg = dynamic_cast<const TJpegImage*>(graphic)) {
    auto copy = std::make_unique<TJpegImage>(*jpeg);
    copy->SetGrayscale(true);
    result->SetGraphic(std::move(copy));
  } else if (const auto* bitmap = dynamic_cast<const TBitmap*>(graphic)) {
    result->SetGraphic(GreyBitmap(*bitmap));
  } else if (const auto* gif = dynamic_cast<const TGifImage*>(graphic)) {
    if (gif->FrameCount() > 0) result->SetGraphic(GreyBitmap(gif->Frame(0)));
  }
  return result;
}
