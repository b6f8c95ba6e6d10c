#include "kit/model/RoundRectCoverage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "kit/model/KyColorMath.h"

namespace {

using kit::RoundRectCoverage;
using kit::TRoundRectShape;

const TRoundRectShape kShapes[] = {
    {40, 20, 10}, {41, 21, 9}, {200, 120, 16}, {12, 12, 30} /* diameter beyond the size */,
    {30, 10, 0},  {3, 3, 2},   {2, 9, 4},
};

TEST(RoundRectCoverage, ShapeIsSymmetricClearOutsideAndWholeAlongItsStraightEdges) {
  for (const TRoundRectShape& s : kShapes) {
    SCOPED_TRACE(testing::Message() << s.Width << "x" << s.Height << " d " << s.Diameter);
    const int right = s.Width - 1, bottom = s.Height - 1;
    for (int i = -1; i <= s.Width; ++i) {
      EXPECT_EQ(RoundRectCoverage(s, i, bottom), 0) << "the last row stays clear";
      EXPECT_EQ(RoundRectCoverage(s, i, -1), 0);
    }
    for (int i = -1; i <= s.Height; ++i) {
      EXPECT_EQ(RoundRectCoverage(s, right, i), 0) << "the last column stays clear";
      EXPECT_EQ(RoundRectCoverage(s, -1, i), 0);
    }
    for (int y = 0; y < bottom; ++y) {
      for (int x = 0; x < right; ++x) {
        const uint8_t c = RoundRectCoverage(s, x, y);
        ASSERT_EQ(c, RoundRectCoverage(s, right - 1 - x, y)) << x << "," << y;
        ASSERT_EQ(c, RoundRectCoverage(s, x, bottom - 1 - y)) << x << "," << y;
      }
    }
    const int d = kit::RoundRectDiameter(s);
    if (s.Width - 1 > d && s.Height - 1 > d) {
      EXPECT_EQ(RoundRectCoverage(s, (right - 1) / 2, 0), 255) << "top edge, between the corners";
      EXPECT_EQ(RoundRectCoverage(s, 0, (bottom - 1) / 2), 255) << "left edge";
    }
  }
}

TEST(RoundRectCoverage, CornersFollowTheCircleAndTheAreaIsTheShapes) {
  const TRoundRectShape s{40, 20, 10};
  EXPECT_EQ(RoundRectCoverage(s, 0, 0), 0) << "the corner pixel lies outside the circle";
  EXPECT_EQ(RoundRectCoverage(s, 2, 2), 255) << "inside the circle";
  const uint8_t onTheArc = RoundRectCoverage(s, 1, 1);
  EXPECT_GT(onTheArc, 0);
  EXPECT_LT(onTheArc, 255);
  for (const TRoundRectShape& shape : kShapes) {
    SCOPED_TRACE(testing::Message() << shape.Width << "x" << shape.Height);
    double area = 0;
    for (int y = 0; y < shape.Height; ++y)
      for (int x = 0; x < shape.Width; ++x) area += RoundRectCoverage(shape, x, y) / 255.0;
    const double r = kit::RoundRectDiameter(shape) / 2.0;
    const double expected =
        (shape.Width - 1.0) * (shape.Height - 1.0) - (4 - std::numbers::pi) * r * r;
    EXPECT_NEAR(area, expected, 0.02 * expected + 1);
  }
}

TEST(RoundRectCoverage, RowsAgreeWithThePixelsCoverageWhereverTheyStart) {
  const TColor rgb = 0x3366CC;
  for (const TRoundRectShape& s : kShapes) {
    for (const uint8_t alpha : {uint8_t(255), uint8_t(128)}) {
      SCOPED_TRACE(testing::Message()
                   << s.Width << "x" << s.Height << " d " << s.Diameter << " alpha " << int(alpha));
      for (const int first : {0, 1, s.Width / 2}) {
        for (int y = 0; y < s.Height; ++y) {
          std::vector<uint32_t> row(size_t(s.Width - first), 0xDEADBEEF);
          kit::FillRoundRectRow(row, s, y, first, rgb, alpha);
          for (int x = first; x < s.Width; ++x) {
            const uint8_t coverage = RoundRectCoverage(s, x, y);
            ASSERT_EQ(row[size_t(x - first)],
                      kit::PremultipliedPixel(rgb, uint8_t((alpha * coverage + 127) / 255)))
                << x << "," << y;
          }
        }
      }
    }
  }
}

}  // namespace
