#include "kit/model/BlurKernel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

constexpr int kWidestHalf = 100;

// Four or eight floats at once; GCC lowers the arithmetic to SSE or AVX (or plain floats), one
// IEEE operation per element either way and never a fused multiply-add, so the results are those
// of the scalar loop whatever the processor.
typedef float TFloat4 __attribute__((vector_size(16)));
typedef float TFloat8 __attribute__((vector_size(32)));

// out[s] = sum over t of kernel[t] * sources[t][s], the taps added in order from 0 for every s.
// A block of samples is summed over all taps in registers and stored once: loading and storing
// the sums at every tap cost more than the arithmetic.
template <typename TVector>
inline __attribute__((always_inline)) void SumTapsWith(const float* kernel, int taps,
                                                       const float* const* sources, float* out,
                                                       int count) {
  constexpr int kLanes = sizeof(TVector) / sizeof(float);
  constexpr int kBlock = 4 * kLanes;
  int s = 0;
  for (; s + kBlock <= count; s += kBlock) {
    TVector sums[4] = {};
    for (int t = 0; t < taps; ++t) {
      const float* from = sources[t] + s;
      const float w = kernel[t];
      for (int k = 0; k < 4; ++k) {
        TVector pixels;
        std::memcpy(&pixels, from + k * kLanes, sizeof(pixels));
        sums[k] += w * pixels;
      }
    }
    std::memcpy(out + s, sums, sizeof(sums));
  }
  for (; s < count; ++s) {
    float sum = 0.0f;
    for (int t = 0; t < taps; ++t) sum += kernel[t] * sources[t][s];
    out[s] = sum;
  }
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx"))) void SumTapsAvx(const float* kernel, int taps,
                                               const float* const* sources, float* out, int count) {
  SumTapsWith<TFloat8>(kernel, taps, sources, out, count);
}
#endif

void SumTaps(const float* kernel, int taps, const float* const* sources, float* out, int count) {
#if defined(__x86_64__) || defined(__i386__)
  static const bool avx = __builtin_cpu_supports("avx");
  if (avx) return SumTapsAvx(kernel, taps, sources, out, count);
#endif
  SumTapsWith<TFloat4>(kernel, taps, sources, out, count);
}

uint8_t Truncated(float value) {
  if (value >= 255.0f) return 255;
  if (value <= 0.0f) return 0;
  return static_cast<uint8_t>(value);
}

}  // namespace

std::vector<float> BlurKernel(double radius) {
  std::vector<float> wide(2 * kWidestHalf + 1);
  float total = 0.0f;
  for (int j = -kWidestHalf; j <= kWidestHalf; ++j) {
    const double ratio = j / radius;
    wide[size_t(j + kWidestHalf)] = static_cast<float>(std::exp(-ratio * ratio / 2.0));
    total += wide[size_t(j + kWidestHalf)];
  }
  for (float& weight : wide) weight /= total;

  // Drop the tails while together they weigh less than half a level of 255.
  int half = kWidestHalf;
  double tail = 0.0;
  while (tail < 1.0 / 510.0 && half > 1) {
    tail += 2.0 * wide[size_t(half + kWidestHalf)];
    --half;
  }
  std::vector<float> kernel(wide.begin() + (kWidestHalf - half),
                            wide.begin() + (kWidestHalf + half + 1));
  float kept = 0.0f;
  for (float weight : kernel) kept += weight;
  for (float& weight : kernel) weight /= kept;
  return kernel;
}

void BlurPixels(uint8_t* bits, int width, int height, int stride, int bytesPerPixel,
                double radius) {
  if (!bits || width < 1 || height < 1 || (bytesPerPixel != 3 && bytesPerPixel != 4)) return;
  if (!(radius > 0.0)) return;
  const std::vector<float> kernel = BlurKernel(radius);
  const int half = static_cast<int>(kernel.size() / 2);
  const int samples = width * 3;

  const int taps = static_cast<int>(kernel.size());
  std::vector<const float*> sources(kernel.size());

  // Rows: each row is copied with its end pixels repeated `half` times on either side, so that
  // output pixel x takes w(j) * pixel(x - j), that is padded[x - j + half], for j = -half..half.
  // The row sums stay in single precision for the columns and are truncated once at the end:
  // truncating after each pass would take two levels off a uniform area instead of one.
  std::vector<float> rows(size_t(height) * size_t(samples), 0.0f);
  std::vector<float> padded(size_t(width + 2 * half) * 3);
  for (int j = -half; j <= half; ++j) sources[size_t(j + half)] = padded.data() + (half - j) * 3;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = bits + std::ptrdiff_t(y) * stride;
    for (int i = -half; i < width + half; ++i) {
      const uint8_t* pixel = row + std::ptrdiff_t(std::clamp(i, 0, width - 1)) * bytesPerPixel;
      float* to = padded.data() + size_t(i + half) * 3;
      to[0] = pixel[0];
      to[1] = pixel[1];
      to[2] = pixel[2];
    }
    SumTaps(kernel.data(), taps, sources.data(), rows.data() + size_t(y) * size_t(samples),
            samples);
  }

  // Columns: a whole row of sums at a time keeps the memory walk along the rows.
  std::vector<float> sum(static_cast<size_t>(samples));
  for (int y = 0; y < height; ++y) {
    for (int j = -half; j <= half; ++j) {
      sources[size_t(j + half)] =
          rows.data() + size_t(std::clamp(y - j, 0, height - 1)) * size_t(samples);
    }
    SumTaps(kernel.data(), taps, sources.data(), sum.data(), samples);
    const float* acc = sum.data();
    uint8_t* row = bits + std::ptrdiff_t(y) * stride;
    for (int x = 0; x < width; ++x) {
      row[x * bytesPerPixel] = Truncated(acc[x * 3]);
      row[x * bytesPerPixel + 1] = Truncated(acc[x * 3 + 1]);
      row[x * bytesPerPixel + 2] = Truncated(acc[x * 3 + 2]);
    }
  }
}
