#include "kit/model/KyDrawPlans.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "kit/model/KyTypes.h"

namespace kit {

namespace {

// The first copy's position along one axis and how many copies cover the extent from it.
void CoverAxis(int size, int extent, int offset, int minimum, int& first, int& count) {
  first = -offset;
  while (first > 0) first -= size;
  const int needed = (extent - first + size - 1) / size;
  count = std::max(minimum, needed);
}

}  // namespace

TTilePlan TileGrid(int pw, int ph, int width, int height, int offsetX, int offsetY) {
  if (pw < 1 || ph < 1) return {};
  TTilePlan plan;
  CoverAxis(pw, width, offsetX, width / pw + 2, plan.First.X, plan.Columns);
  CoverAxis(ph, height, offsetY, ph > height ? 2 : height / ph + 2, plan.First.Y, plan.Rows);
  return plan;
}

namespace {

// The pixels a one-pixel pen sets from a to b, b excluded (GDI's line rule for these 45-degree
// and horizontal segments).
void Line(std::vector<TArrowPixel>& out, TPoint a, TPoint b) {
  const int dx = (b.X > a.X) - (b.X < a.X);
  const int dy = (b.Y > a.Y) - (b.Y < a.Y);
  for (TPoint p = a; !(p == b); p = {p.X + dx, p.Y + dy}) out.push_back({p.X, p.Y});
}

// The downward arrow; the other directions are this figure mirrored or transposed.
std::vector<TArrowPixel> DownArrow() {
  std::vector<TArrowPixel> pixels;
  Line(pixels, {1, 0}, {8, 0});
  Line(pixels, {6, 1}, {4, 3});
  Line(pixels, {4, 3}, {1, 0});
  for (TPoint p : {TPoint{3, 1}, TPoint{4, 1}, TPoint{5, 1}, TPoint{4, 2}}) {
    pixels.push_back({p.X, p.Y});
  }
  for (int i = 0; i <= 4; ++i) {
    pixels.push_back({i, i, TArrowPixel::Soften});
    pixels.push_back({8 - i, i, TArrowPixel::Soften});
  }
  return pixels;
}

}  // namespace

std::vector<TArrowPixel> ArrowPixels(uint8_t direction) {
  if (direction > adDown) return {};
  std::vector<TArrowPixel> pixels = DownArrow();
  for (TArrowPixel& p : pixels) {
    switch (direction) {
      case adUp:
        p.Y = 4 - p.Y;
        break;
      case adRight:
        std::swap(p.X, p.Y);
        break;
      case adLeft:
        std::swap(p.X, p.Y);
        p.X = 4 - p.X;
        break;
      default:
        break;
    }
  }
  return pixels;
}

}  // namespace kit
