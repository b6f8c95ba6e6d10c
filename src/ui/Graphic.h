// A picture's content: a bitmap, a PNG, a JPEG or a GIF. Each can draw itself onto a canvas
// and be copied.
#pragma once

#include <memory>

#include "ui/model/UiTypes.h"

class TCanvas;

class TGraphic {
 public:
  virtual ~TGraphic() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  bool Empty() const { return Width() < 1 || Height() < 1; }
  // Draws the whole graphic stretched over the rectangle, with its transparency.
  virtual void Draw(TCanvas& canvas, const TRect& rect) const = 0;
  virtual std::unique_ptr<TGraphic> Clone() const = 0;
};
