// A GIF picture: every frame composed onto the animation's logical screen, as 32-bit bitmaps
// with premultiplied alpha, with each frame's delay.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/Bitmap.h"

class TGifImage : public TGraphic {
 public:
  TGifImage() = default;
  TGifImage(const TGifImage& other);

  bool LoadFromBytes(const std::vector<uint8_t>& data);

  int FrameCount() const { return static_cast<int>(FFrames.size()); }
  const TBitmap& Frame(int index) const { return FFrames[size_t(index)]; }
  int FrameDelayMs(int index) const { return FDelays[size_t(index)]; }

  int Width() const override { return FFrames.empty() ? 0 : FFrames[0].Width(); }
  int Height() const override { return FFrames.empty() ? 0 : FFrames[0].Height(); }
  // Draws the first frame.
  void Draw(TCanvas& canvas, const TRect& rect) const override;
  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TGifImage>(*this); }

 private:
  std::vector<TBitmap> FFrames;
  std::vector<int> FDelays;
};
