#include "kit/model/KyColorMath.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

TEST(KyColorMath, BlendColorsMixesByTheLowByteOfAlpha) {
  struct Case {
    TColor A, B;
    int Alpha;
    TColor Expected;
  };
  const Case cases[] = {
      {0x000000, 0xFFFFFF, 0, 0x000000},
      {0x000000, 0xFFFFFF, 255, 0xFFFFFF},
      {0x000000, 0xFFFFFF, 128, 0x808080},
      {0x000000, 0xFFFFFF, 256, 0x000000},  // only the low byte counts
      {0x000000, 0xFFFFFF, 511, 0xFFFFFF},
      {clNone, 0xFFFFFF, 128, clNone},
      {0x000000, clNone, 0, clNone},
      // Channels separately, rounded: red 48 x 64/255 + 16 x 191/255 = 24.03 -> 0x18, blue
      // 16 x 64/255 + 48 x 191/255 = 39.97 -> 0x28.
      {RgbHex(0x102030), RgbHex(0x302010), 64, RgbHex(0x182028)},
      // System colours are taken as plain bytes: the high byte never survives.
      {clBtnFace, 0x000000, 0, 0x00000F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << std::hex << c.A << " " << c.B << " alpha " << std::dec << c.Alpha);
    EXPECT_EQ(BlendColors(c.A, c.B, c.Alpha), c.Expected);
  }
}

TEST(KyColorMath, TintKeepsAlphaAndSkipsTransparentPixels) {
  // 0xAARRGGBB words: a transparent pixel with stray colour bytes, a half and a full one.
  std::array<uint32_t, 3> pixels{0x00123456, 0x80FFFFFF, 0xFF000000};
  kit::TintPixels(pixels, RgbHex(0xFF8040));
  EXPECT_EQ(pixels[0], 0x00123456u) << "alpha 0 keeps its bytes";
  // 0xFF * 0x80 div 255 = 0x80; 0x80 * 0x80 div 255 = 0x40; 0x40 * 0x80 div 255 = 0x20.
  EXPECT_EQ(pixels[1], 0x80804020u);
  EXPECT_EQ(pixels[2], 0xFFFF8040u);
}

TEST(KyColorMath, BlackTintIsTakenAsAlmostBlackScaledByAlpha) {
  EXPECT_EQ(kit::NonZeroColor(0), 0x010101u);
  EXPECT_EQ(kit::NonZeroColor(RgbHex(0x000001)), RgbHex(0x000001));
  std::array<uint32_t, 2> pixels{0xFF777777, 0x80777777};
  kit::TintPixels(pixels, kit::NonZeroColor(clBlack));
  EXPECT_EQ(pixels[0], 0xFF010101u);
  EXPECT_EQ(pixels[1], 0x80000000u) << "1 x 128 div 255 truncates to 0";
}

TEST(KyColorMath, GrayscaleAveragesChannelsAndKeepsAlpha) {
  std::array<uint32_t, 2> pixels{0x80FF0000, 0xFF102030};
  kit::GrayscalePixels(pixels);
  EXPECT_EQ(pixels[0], 0x80555555u);
  EXPECT_EQ(pixels[1], 0xFF202020u);
}

TEST(KyColorMath, OpacityPixelIsPremultipliedAndBlackBecomesTransparent) {
  EXPECT_EQ(kit::OpacityPixel(RgbHex(0xFF0000), 128), 0x80800000u);
  EXPECT_EQ(kit::OpacityPixel(RgbHex(0x010101), 255), 0xFF010101u);
  EXPECT_EQ(kit::OpacityPixel(0, 200), 0x00000000u) << "no colour byte set: alpha 0";
  EXPECT_EQ(kit::RgbToArgb(RgbHex(0x123456), 0x7F), 0x7F123456u);
  EXPECT_EQ(kit::PremultipliedPixel(0, 128), 0x80000000u) << "black keeps its alpha here";
  EXPECT_EQ(kit::PremultipliedPixel(RgbHex(0xFFFFFF), 0), 0u);
}

TEST(KyColorMath, PremultipliedOverOpaqueShowsBothInProportion) {
  struct Case {
    uint32_t Top, Under, Expected;
  };
  const Case cases[] = {
      {0x00000000, 0xFF123456, 0xFF123456},  // clear: the pixel under
      {0xFF102030, 0xFFFFFFFF, 0xFF102030},  // opaque: the pixel on top
      {0x80000000, 0xFFFFFFFF, 0xFF7F7F7F},  // half black over white: 255 x 127 / 255
      {0x80800000, 0xFF0000FF, 0xFF80007F},  // half red over blue
      {0x40FFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},  // an overbright premultiplied pixel stays in range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.Top << " over " << c.Under);
    EXPECT_EQ(kit::OverOpaque(c.Top, c.Under), c.Expected);
  }
}

}  // namespace
