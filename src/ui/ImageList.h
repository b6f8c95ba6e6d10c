// A list of small images of one size (16 x 16 by default), 32-bit with per-pixel alpha, drawn
// with their transparency.
#pragma once

#include <vector>

#include "ui/Bitmap.h"
#include "ui/Picture.h"

class TImageList {
 public:
  explicit TImageList(int width = 16, int height = 16) : FWidth(width), FHeight(height) {}

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int Count() const { return static_cast<int>(FImages.size()); }

  // Adds the picture, scaled to the list's size when it differs; returns its index, or -1 for
  // an empty picture.
  int Add(const TGraphic& graphic);
  // Adds every Width-wide tile of a strip, left to right; returns the index of the first.
  int AddStrip(const TGraphic& strip);
  void Clear() { FImages.clear(); }

  // The image as a premultiplied 32-bit bitmap.
  const TBitmap& Image(int index) const { return FImages[size_t(index)]; }
  // Nothing for an index out of range; a disabled image is drawn grey and half transparent.
  void Draw(TCanvas& canvas, int x, int y, int index, bool enabled = true) const;

 private:
  int FWidth;
  int FHeight;
  std::vector<TBitmap> FImages;
};
