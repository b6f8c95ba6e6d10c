// Pictures at the program's scale: which of the made scales to load, and resampling one to the
// exact device size when no made scale matches the DPI.
#pragma once

#include <cstdint>
#include <vector>

namespace kit {

// The made scales to try, best first: the one PictureScaleFor gives, then the larger ones (each
// still scaled down), then the smaller ones (scaled up: only when the larger are missing).
std::vector<int> PictureScalesToTry(int dpi);
// The 96-dpi size of a picture made at percent, from its size.
constexpr int PictureDesignSize(int madeSize, int percent) {
  return (madeSize * 100 + percent / 2) / percent;
}

// Pixels 0xAARRGGBB with straight alpha, row after row. Each target pixel takes the average of
// the source area it covers, weighted by alpha, so a transparent pixel lends its neighbours no
// colour and an opaque area keeps its colour exactly.
std::vector<uint32_t> ResamplePixels(const std::vector<uint32_t>& source, int sourceWidth,
                                     int sourceHeight, int width, int height);

}  // namespace kit
