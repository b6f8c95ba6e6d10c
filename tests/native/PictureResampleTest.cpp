#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/model/PictureResample.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

TEST(PictureResample, ChoosesTheMadeScaleThatIsOnlyScaledDown) {
  struct TCase {
    int Dpi;
    std::vector<int> Order;
  };
  const TCase cases[] = {{96, {100, 150, 200}},  {120, {150, 200, 100}}, {144, {150, 200, 100}},
                         {168, {200, 150, 100}}, {192, {200, 150, 100}}, {288, {200, 150, 100}}};
  for (const auto& test : cases) {
    SCOPED_TRACE(std::to_string(test.Dpi) + " dpi");
    EXPECT_EQ(kit::PictureScalesToTry(test.Dpi), test.Order);
  }
  EXPECT_EQ(kit::PictureDesignSize(24, 150), 16);
  EXPECT_EQ(kit::PictureDesignSize(68, 150), 45);
  EXPECT_EQ(kit::PictureDesignSize(32, 200), 16);
  EXPECT_EQ(kit::PictureDesignSize(16, 100), 16);
}

TEST(PictureResample, SolidAreasKeepTheirColourAtEverySize) {
  const std::vector<uint32_t> red(24 * 24, kRed);
  for (const int size : {24, 20, 16, 7, 1, 30}) {
    SCOPED_TRACE(size);
    const std::vector<uint32_t> out = kit::ResamplePixels(red, 24, 24, size, size);
    ASSERT_EQ(out.size(), size_t(size * size));
    for (const uint32_t pixel : out) ASSERT_EQ(pixel, kRed);
  }
}

TEST(PictureResample, AveragesTheAreaEachPixelCovers) {
  // A 2 x 2 checker of black and white halves to one grey pixel.
  EXPECT_EQ(kit::ResamplePixels({kBlack, kWhite, kWhite, kBlack}, 2, 2, 1, 1),
            std::vector<uint32_t>{0xFF808080});
  // Three columns to two: the middle column is shared half and half.
  EXPECT_EQ(kit::ResamplePixels({kBlack, kWhite, kWhite}, 3, 1, 2, 1),
            (std::vector<uint32_t>{0xFF555555, kWhite}));
  // A transparent pixel lends no colour, only its transparency.
  EXPECT_EQ(kit::ResamplePixels({kRed, 0x0000FF00}, 2, 1, 1, 1), std::vector<uint32_t>{0x80FF0000});
  EXPECT_EQ(kit::ResamplePixels({0x00000000, 0x00FFFFFF}, 2, 1, 1, 1),
            std::vector<uint32_t>{0x00000000});
}

TEST(PictureResample, EmptyOrShortSourcesGiveTransparentPixels) {
  EXPECT_TRUE(kit::ResamplePixels({kRed}, 1, 1, 0, 3).empty());
  EXPECT_EQ(kit::ResamplePixels({}, 0, 0, 2, 1), (std::vector<uint32_t>{0, 0}));
  EXPECT_EQ(kit::ResamplePixels({kRed}, 2, 2, 1, 1), std::vector<uint32_t>{0});
}

}  // namespace
