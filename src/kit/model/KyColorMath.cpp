#include "kit/model/KyColorMath.h"

#include <algorithm>

#include <cmath>

TColor BlendColors(TColor a, TColor b, int alpha) {
  if (a == clNone || b == clNone) return clNone;
  const double f = double(alpha & 0xFF) / 255.0;
  TColor result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double ca = double((a >> shift) & 0xFF);
    const double cb = double((b >> shift) & 0xFF);
    const auto channel = static_cast<TColor>(std::lround(cb * f + ca * (1.0 - f)));
    result |= (channel & 0xFF) << shift;
  }
  return result;
}

namespace kit {

void TintPixels(std::span<uint32_t> pixels, TColor rgb) {
  const uint32_t r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
  for (uint32_t& p : pixels) {
    const uint32_t a = p >> 24;
    if (a == 0) continue;
    p = (a << 24) | ((r * a / 255) << 16) | ((g * a / 255) << 8) | (b * a / 255);
  }
}

void GrayscalePixels(std::span<uint32_t> pixels) {
  for (uint32_t& p : pixels) {
    const uint32_t v = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
    p = (p & 0xFF000000) | (v << 16) | (v << 8) | v;
  }
}

void PremultiplyPixels(std::span<uint32_t> pixels) {
  for (uint32_t& p : pixels) {
    const uint32_t a = p >> 24;
    p = (a << 24) | ((((p >> 16) & 0xFF) * a / 255) << 16) | ((((p >> 8) & 0xFF) * a / 255) << 8) |
        ((p & 0xFF) * a / 255);
  }
}

uint32_t PremultipliedPixel(TColor rgb, uint8_t alpha) {
  uint32_t pixel = RgbToArgb(rgb & 0xFFFFFF, alpha);
  PremultiplyPixels(std::span<uint32_t>(&pixel, 1));
  return pixel;
}

uint32_t OpacityPixel(TColor rgb, uint8_t opacity) {
  return PremultipliedPixel(rgb, (rgb & 0xFFFFFF) != 0 ? opacity : 0);
}

uint32_t OverOpaque(uint32_t premultiplied, uint32_t opaque) {
  const uint32_t keep = 255 - (premultiplied >> 24);
  uint32_t out = 0xFF000000;
  for (const int shift : {0, 8, 16}) {
    const uint32_t top = (premultiplied >> shift) & 0xFF, under = (opaque >> shift) & 0xFF;
    out |= std::min<uint32_t>(255, top + (under * keep + 127) / 255) << shift;
  }
  return out;
}

}  // namespace kit
