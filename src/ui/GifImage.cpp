#include "ui/GifImage.h"

#include <algorithm>
#include <cstring>

#include "ui/WicCodec.h"

TGifImage::TGifImage(const TGifImage& other)
    : TGraphic(), FFrames(other.FFrames), FDelays(other.FDelays) {}

bool TGifImage::LoadFromBytes(const std::vector<uint8_t>& data) {
  FFrames.clear();
  FDelays.clear();
  if (DetectImageFormat(data.data(), data.size()) != ifGif) return false;
  TDecodedImage image;
  if (!DecodeImage(data.data(), data.size(), dtBgra, image)) return false;
  const int width = std::max(1, image.ScreenWidth);
  const int height = std::max(1, image.ScreenHeight);
  // Frames are patches over the previous picture: transparent pixels let it show through;
  // disposal 2 clears the patch's area before the next frame, 3 restores what was there.
  TBitmap screen(width, height, pf32bit);
  for (const TDecodedFrame& frame : image.Frames) {
    const TBitmap before(screen);
    const TBitmap& patch = *frame.Pixels;
    GdiFlush();
    for (int y = 0; y < patch.Height(); ++y) {
      const int sy = frame.Top + y;
      if (sy < 0 || sy >= height) continue;
      for (int x = 0; x < patch.Width(); ++x) {
        const int sx = frame.Left + x;
        if (sx < 0 || sx >= width) continue;
        const uint32_t pixel = patch.Pixel32(x, y);
        if ((pixel >> 24) != 0) screen.Pixel32(sx, sy) = pixel;
      }
    }
    FFrames.push_back(screen.Premultiplied());
    FDelays.push_back(frame.DelayMs);
    if (frame.Disposal == 2) {
      for (int y = std::max(0, frame.Top); y < std::min(height, frame.Top + patch.Height()); ++y) {
        for (int x = std::max(0, frame.Left); x < std::min(width, frame.Left + patch.Width());
             ++x) {
          screen.Pixel32(x, y) = 0;
        }
      }
    } else if (frame.Disposal == 3) {
      screen = before;
    }
  }
  return true;
}

void TGifImage::Draw(TCanvas& canvas, const TRect& rect) const {
  if (!FFrames.empty()) FFrames[0].Draw(canvas, rect);
}
