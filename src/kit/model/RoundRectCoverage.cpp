#include "kit/model/RoundRectCoverage.h"

#include <algorithm>

#include "kit/model/KyColorMath.h"

namespace kit {

namespace {

constexpr int kSamples = 8;

}  // namespace

int RoundRectDiameter(const TRoundRectShape& shape) {
  return std::clamp(shape.Diameter, 0, std::max(std::min(shape.Width, shape.Height) - 1, 0));
}

uint8_t RoundRectCoverage(const TRoundRectShape& shape, int x, int y) {
  const int right = shape.Width - 1, bottom = shape.Height - 1;
  if (x < 0 || y < 0 || x >= right || y >= bottom) return 0;
  const double r = RoundRectDiameter(shape) / 2.0;
  // A point is inside when it lies within r of the rectangle the corners' centres span.
  const double innerLeft = r, innerTop = r, innerRight = right - r, innerBottom = bottom - r;
  int inside = 0;
  for (int i = 0; i < kSamples; ++i) {
    const double py = y + (i + 0.5) / kSamples;
    const double dy = py < innerTop ? innerTop - py : (py > innerBottom ? py - innerBottom : 0);
    for (int j = 0; j < kSamples; ++j) {
      const double px = x + (j + 0.5) / kSamples;
      const double dx = px < innerLeft ? innerLeft - px : (px > innerRight ? px - innerRight : 0);
      if (dx * dx + dy * dy <= r * r) ++inside;
    }
  }
  return uint8_t((inside * 255 + kSamples * kSamples / 2) / (kSamples * kSamples));
}

int RoundRectCornerSide(const TRoundRectShape& shape) { return (RoundRectDiameter(shape) + 1) / 2; }

void FillRoundRectRow(std::span<uint32_t> row, const TRoundRectShape& shape, int y, int first,
                      TColor rgb, uint8_t alpha) {
  const int side = RoundRectCornerSide(shape);
  const bool cornerRow = y < side || y >= shape.Height - 1 - side;
  const uint32_t whole = PremultipliedPixel(rgb, alpha);
  for (size_t i = 0; i < row.size(); ++i) {
    const int x = first + int(i);
    const bool cornerColumn = x < side || x >= shape.Width - 1 - side;
    if (x < 0 || y < 0 || x >= shape.Width - 1 || y >= shape.Height - 1) {
      row[i] = 0;
    } else if (!cornerRow || !cornerColumn) {
      row[i] = whole;
    } else {
      const uint8_t coverage = RoundRectCoverage(shape, x, y);
      row[i] = PremultipliedPixel(rgb, uint8_t((alpha * coverage + 127) / 255));
    }
  }
}

}  // namespace kit
