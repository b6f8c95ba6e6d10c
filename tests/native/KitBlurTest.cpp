#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "kit/model/BlurKernel.h"

namespace {

struct TPixels {
  int Width;
  int Height;
  int BytesPerPixel;
  int Stride;
  std::vector<uint8_t> Bits;

  TPixels(int width, int height, int bytesPerPixel)
      : Width(width),
        Height(height),
        BytesPerPixel(bytesPerPixel),
        // 24-bit rows are padded to four bytes, as in a bitmap
        Stride((width * bytesPerPixel + 3) / 4 * 4),
        Bits(size_t(Stride) * size_t(height), 0) {}
  uint8_t* At(int x, int y) {
    return Bits.data() + size_t(y) * size_t(Stride) + size_t(x) * size_t(BytesPerPixel);
  }
  void Blur(double radius) {
    BlurPixels(Bits.data(), Width, Height, Stride, BytesPerPixel, radius);
  }
};

TEST(Blur, RadiusFiveKeeps29TapsThatSumToJustUnderOne) {
  const std::vector<float> kernel = BlurKernel(5.0);
  ASSERT_EQ(kernel.size(), 29u);
  for (size_t i = 0; i < kernel.size(); ++i) EXPECT_EQ(kernel[i], kernel[kernel.size() - 1 - i]);
  EXPECT_GT(kernel[14], kernel[13]) << "the middle weighs most";
  float sum = 0.0f;
  for (float weight : kernel) sum += weight;
  EXPECT_LT(sum, 1.0f);
  EXPECT_GT(sum, 0.9999f);
  EXPECT_EQ(BlurKernel(1.0).size(), 5u) << "a narrow blur is cut at the same tail weight";
}

TEST(Blur, AUniformAreaLosesOneLevelInEveryChannel) {
  for (int bytesPerPixel : {3, 4}) {
    SCOPED_TRACE(bytesPerPixel);
    TPixels pixels(37, 23, bytesPerPixel);
    for (int y = 0; y < pixels.Height; ++y)
      for (int x = 0; x < pixels.Width; ++x) {
        uint8_t* p = pixels.At(x, y);
        p[0] = 255;  // blue
        p[1] = 1;    // green
        p[2] = 128;  // red
        if (bytesPerPixel == 4) p[3] = 77;
      }
    pixels.Blur(5.0);
    for (int y = 0; y < pixels.Height; ++y)
      for (int x = 0; x < pixels.Width; ++x) {
        const uint8_t* p = pixels.At(x, y);
        ASSERT_EQ(p[0], 254) << x << "," << y;
        ASSERT_EQ(p[1], 0) << x << "," << y;
        ASSERT_EQ(p[2], 127) << x << "," << y;
        if (bytesPerPixel == 4) {
          ASSERT_EQ(p[3], 77) << "alpha is left alone";
        }
      }
  }
}

TEST(Blur, ASinglePointSpreadsSymmetricallyAsFarAsTheKernelReaches) {
  TPixels pixels(61, 61, 3);
  for (int c = 0; c < 3; ++c) pixels.At(30, 30)[c] = 255;
  pixels.Blur(5.0);
  const int centre = pixels.At(30, 30)[0];
  EXPECT_GT(centre, 0);
  EXPECT_LT(centre, 255);
  for (int d = 1; d <= 3; ++d) {
    SCOPED_TRACE(d);
    EXPECT_EQ(pixels.At(30 - d, 30)[0], pixels.At(30 + d, 30)[0]);
    EXPECT_EQ(pixels.At(30, 30 - d)[0], pixels.At(30, 30 + d)[0]);
    EXPECT_EQ(pixels.At(30 + d, 30)[0], pixels.At(30, 30 + d)[0]) << "rows and columns alike";
    EXPECT_LE(pixels.At(30 + d, 30)[0], pixels.At(30 + d - 1, 30)[0]);
  }
  EXPECT_EQ(pixels.At(30 + 15, 30)[0], 0) << "beyond 14 taps nothing arrives";
  EXPECT_EQ(pixels.At(0, 0)[0], 0);
}

TEST(Blur, EdgesExtendTheirEndPixelsAndAStepIsSoftened) {
  // Left half black, right half white: far from the step nothing changes but the lost level,
  // next to the step the values climb monotonically.
  TPixels pixels(80, 4, 3);
  for (int y = 0; y < 4; ++y)
    for (int x = 40; x < 80; ++x)
      for (int c = 0; c < 3; ++c) pixels.At(x, y)[c] = 255;
  pixels.Blur(5.0);
  EXPECT_EQ(pixels.At(0, 0)[0], 0);
  EXPECT_EQ(pixels.At(79, 3)[0], 254);
  for (int x = 26; x < 54; ++x) EXPECT_LE(pixels.At(x, 2)[1], pixels.At(x + 1, 2)[1]) << x;
  EXPECT_GT(pixels.At(39, 0)[2], 0);
  EXPECT_LT(pixels.At(40, 0)[2], 254);
}

// The blur as defined, one sample at a time: the fast one must give exactly these bytes.
void ReferenceBlur(TPixels& pixels, double radius) {
  const std::vector<float> kernel = BlurKernel(radius);
  const int half = static_cast<int>(kernel.size() / 2);
  const int w = pixels.Width;
  const int h = pixels.Height;
  std::vector<float> rows(size_t(w) * size_t(h) * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) {
        float sum = 0.0f;
        for (int j = -half; j <= half; ++j) {
          sum += kernel[size_t(j + half)] * pixels.At(std::clamp(x - j, 0, w - 1), y)[c];
        }
        rows[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(c)] = sum;
      }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) {
        float sum = 0.0f;
        for (int j = -half; j <= half; ++j) {
          const int from = std::clamp(y - j, 0, h - 1);
          sum += kernel[size_t(j + half)] *
                 rows[(size_t(from) * size_t(w) + size_t(x)) * 3 + size_t(c)];
        }
        pixels.At(x, y)[c] = sum >= 255.0f ? 255 : sum <= 0.0f ? 0 : static_cast<uint8_t>(sum);
      }
}

TEST(Blur, GivesTheBytesOfTheBlurAsDefinedAtEveryWidth) {
  // Widths around the blocks of samples the blur sums at once (1, 2, 5, 11, 21, 43 pixels leave
  // different remainders), both pixel sizes, two radii.
  for (const int width : {1, 2, 5, 11, 21, 43, 97})
    for (const int bytesPerPixel : {3, 4})
      for (const double radius : {1.5, 5.0}) {
        SCOPED_TRACE(testing::Message()
                     << width << " px, " << bytesPerPixel << " bytes, radius " << radius);
        TPixels fast(width, 13, bytesPerPixel);
        for (size_t i = 0; i < fast.Bits.size(); ++i) {
          fast.Bits[i] = uint8_t((i * 2654435761u) >> 13);
        }
        TPixels expected = fast;
        fast.Blur(radius);
        ReferenceBlur(expected, radius);
        ASSERT_EQ(fast.Bits, expected.Bits);
      }
}

TEST(Blur, NothingHappensWithoutPixelsOrWithoutARadius) {
  TPixels pixels(5, 5, 3);
  pixels.At(2, 2)[0] = 200;
  pixels.Blur(0.0);
  EXPECT_EQ(pixels.At(2, 2)[0], 200);
  BlurPixels(nullptr, 5, 5, 16, 3, 5.0);
  TPixels line(1, 1, 3);
  line.At(0, 0)[0] = 255;
  line.Blur(5.0);
  EXPECT_EQ(line.At(0, 0)[0], 254) << "one pixel is its own neighbourhood";
}

}  // namespace
