#include "kit/model/PictureResample.h"

#include <algorithm>
#include <cmath>

#include "ui/model/DpiScale.h"

namespace kit {

std::vector<int> PictureScalesToTry(int dpi) {
  const int best = PictureScaleFor(dpi);
  std::vector<int> order{best};
  for (const int percent : kPictureScales) {
    if (percent > best) order.push_back(percent);
  }
  for (auto it = std::rbegin(kPictureScales); it != std::rend(kPictureScales); ++it) {
    if (*it < best) order.push_back(*it);
  }
  return order;
}

namespace {

struct TTap {
  int Index;
  double Weight;
};

// For each target index, the source indices its cell covers and how much of each.
std::vector<std::vector<TTap>> Taps(int sourceSize, int size) {
  std::vector<std::vector<TTap>> taps(size_t(std::max(size, 0)));
  const double step = double(sourceSize) / size;
  for (int i = 0; i < size; ++i) {
    const double from = i * step, to = (i + 1) * step;
    for (int j = int(std::floor(from)); j < int(std::ceil(to)) && j < sourceSize; ++j) {
      const double weight = std::min(to, double(j + 1)) - std::max(from, double(j));
      if (weight > 0) taps[size_t(i)].push_back({j, weight});
    }
  }
  return taps;
}

}  // namespace

std::vector<uint32_t> ResamplePixels(const std::vector<uint32_t>& source, int sourceWidth,
                                     int sourceHeight, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  std::vector<uint32_t> target(size_t(width) * size_t(height), 0);
  if (sourceWidth <= 0 || sourceHeight <= 0 ||
      source.size() < size_t(sourceWidth) * size_t(sourceHeight)) {
    return target;
  }
  const auto columns = Taps(sourceWidth, width);
  const auto rows = Taps(sourceHeight, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double a = 0, r = 0, g = 0, b = 0, area = 0;
      for (const TTap& row : rows[size_t(y)]) {
        for (const TTap& column : columns[size_t(x)]) {
          const uint32_t p = source[size_t(row.Index) * size_t(sourceWidth) + size_t(column.Index)];
          const double w = row.Weight * column.Weight;
          const double alpha = double(p >> 24) * w;
          a += alpha;
          r += double((p >> 16) & 0xFF) * alpha;
          g += double((p >> 8) & 0xFF) * alpha;
          b += double(p & 0xFF) * alpha;
          area += w;
        }
      }
      if (a <= 0 || area <= 0) continue;
      const auto channel = [](double value) {
        return uint32_t(std::clamp(std::lround(value), 0L, 255L));
      };
      target[size_t(y) * size_t(width) + size_t(x)] =
          channel(a / area) << 24 | channel(r / a) << 16 | channel(g / a) << 8 | channel(b / a);
    }
  }
  return target;
}

}  // namespace kit
