#include "ui/ImageList.h"

namespace {

// The graphic drawn on a transparent 32-bit buffer of the given size.
TBitmap Render(const TGraphic& graphic, const TRect& source, int width, int height) {
  TBitmap buffer(width, height, pf32bit);
  buffer.SetAlphaFormat(afPremultiplied);
  // Draw the whole graphic so that the source rectangle lands on the buffer.
  const double scaleX = double(width) / source.Width();
  const double scaleY = double(height) / source.Height();
  const TRect target = TRect::Bounds(int(-source.Left * scaleX), int(-source.Top * scaleY),
                                     int(graphic.Width() * scaleX), int(graphic.Height() * scaleY));
  const auto* bitmap = dynamic_cast<const TBitmap*>(&graphic);
  if (bitmap && bitmap->PixelFormat() == pf24bit) {
    // Opaque pictures: copy, then make every pixel opaque.
    bitmap->DrawTo(buffer.Dc(), target);
    GdiFlush();
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) buffer.Pixel32(x, y) |= 0xFF000000;
    }
  } else {
    graphic.Draw(buffer.Canvas(), target);
  }
  GdiFlush();
  return buffer;
}

}  // namespace

int TImageList::Add(const TGraphic& graphic) {
  if (graphic.Empty()) return -1;
  FImages.push_back(
      Render(graphic, TRect::Bounds(0, 0, graphic.Width(), graphic.Height()), FWidth, FHeight));
  return Count() - 1;
}

int TImageList::AddStrip(const TGraphic& strip) {
  if (strip.Empty() || strip.Width() < FWidth) return -1;
  const int first = Count();
  for (int left = 0; left + FWidth <= strip.Width(); left += FWidth) {
    FImages.push_back(Render(strip, TRect::Bounds(left, 0, FWidth, FHeight), FWidth, FHeight));
  }
  return first;
}

void TImageList::Draw(TCanvas& canvas, int x, int y, int index, bool enabled) const {
  if (index < 0 || index >= Count()) return;
  const TBitmap& image = FImages[size_t(index)];
  if (enabled) {
    image.DrawTo(canvas.Handle(), TRect::Bounds(x, y, FWidth, FHeight));
    return;
  }
  TBitmap grey(image);
  GdiFlush();
  for (int py = 0; py < FHeight; ++py) {
    for (int px = 0; px < FWidth; ++px) {
      uint32_t& p = grey.Pixel32(px, py);
      const uint32_t value = ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF)) / 3;
      p = (p & 0xFF000000) | (value << 16) | (value << 8) | value;
    }
  }
  grey.DrawTo(canvas.Handle(), TRect::Bounds(x, y, FWidth, FHeight), 128);
}
