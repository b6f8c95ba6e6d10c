#include "kit/model/KyDrawPlans.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "kit/model/KyColorMath.h"
#include "kit/model/KyTypes.h"

namespace {

TEST(KyTilePlan, CountsAndFirstPosition) {
  struct Case {
    int Pw, Ph, Width, Height, OffsetX, OffsetY;
    int Columns, Rows;
    TPoint First;
  };
  const Case cases[] = {
      // 25 x 5 with a 10 x 10 picture: 4 columns x 2 rows, the first at the origin.
      {10, 10, 25, 5, 0, 0, 4, 2, {0, 0}},
      // The textured panel under a 41-px caption bar: rows start 41 px up, and a 27th row
      // covers the bottom 19 px that 498 div 20 + 2 rows would leave bare.
      {20, 20, 688, 498, 0, 41, 36, 27, {0, -41}},
      // A negative offset starts one picture further back so the left edge is covered.
      {10, 10, 25, 5, -3, 0, 4, 2, {-7, 0}},
      // A picture taller than the area is still drawn in two rows.
      {8, 50, 16, 20, 3, 0, 4, 2, {-3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.Pw << "x" << c.Ph << " over " << c.Width << "x" << c.Height);
    const kit::TTilePlan grid = kit::TileGrid(c.Pw, c.Ph, c.Width, c.Height, c.OffsetX, c.OffsetY);
    EXPECT_EQ(grid.Columns, c.Columns);
    EXPECT_EQ(grid.Rows, c.Rows);
    EXPECT_EQ(grid.First, c.First);
  }
  EXPECT_EQ(kit::TileGrid(0, 10, 100, 100).Columns, 0) << "no picture: nothing to draw";
}

// Paints the arrow's plan into a 9 x 9 grid of colours, as the canvas would.
using TGrid = std::array<std::array<TColor, 9>, 9>;
TGrid Paint(uint8_t direction, TColor arrow, TColor background) {
  TGrid grid;
  for (auto& row : grid) row.fill(background);
  for (const kit::TArrowPixel& p : kit::ArrowPixels(direction)) {
    TColor& pixel = grid[size_t(p.Y)][size_t(p.X)];
    pixel = p.Kind == kit::TArrowPixel::Set ? arrow : BlendColors(arrow, pixel, 222);
  }
  return grid;
}

// '#' arrow colour, '.' background, '+' softened background, '%' softened twice (the tip lies
// on both diagonals).
std::string Picture(const TGrid& grid, int columns, int rows, TColor arrow, TColor background) {
  const TColor softBackground = BlendColors(arrow, background, 222);
  const TColor softArrow = BlendColors(arrow, arrow, 222);
  const TColor softTwice = BlendColors(arrow, softBackground, 222);
  std::string text;
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      const TColor c = grid[size_t(y)][size_t(x)];
      if (x >= columns || y >= rows) {
        EXPECT_EQ(c, background) << "outside the box at " << x << "," << y;
        continue;
      }
      text += c == arrow && c == softArrow ? '#'
              : c == background            ? '.'
              : c == softBackground        ? '+'
              : c == softTwice             ? '%'
                                           : '?';
    }
    if (y < rows) text += '\n';
  }
  return text;
}

TEST(KyArrow, FourDirectionsPaintTheirTriangle) {
  const TColor arrow = RgbHex(0x00A4DD), background = RgbHex(0xFFFFFF);
  // Softening an arrow pixel leaves it the arrow colour, so '#' covers both.
  struct Case {
    uint8_t Direction;
    int Columns, Rows;
    const char* Expected;
  };
  const Case cases[] = {
      {adDown, 9, 5,
       "+#######+\n"
       ".+#####+.\n"
       "..+###+..\n"
       "...+#+...\n"
       "....%....\n"},
      {adUp, 9, 5,
       "....%....\n"
       "...+#+...\n"
       "..+###+..\n"
       ".+#####+.\n"
       "+#######+\n"},
      {adRight, 5, 9,
       "+....\n"
       "#+...\n"
       "##+..\n"
       "###+.\n"
       "####%\n"
       "###+.\n"
       "##+..\n"
       "#+...\n"
       "+....\n"},
      {adLeft, 5, 9,
       "....+\n"
       "...+#\n"
       "..+##\n"
       ".+###\n"
       "%####\n"
       ".+###\n"
       "..+##\n"
       "...+#\n"
       "....+\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.Direction));
    const TGrid grid = Paint(c.Direction, arrow, background);
    EXPECT_EQ(Picture(grid, c.Columns, c.Rows, arrow, background), c.Expected);
  }
  // The down arrow's middle pixels are plain arrow colour.
  const TGrid down = Paint(adDown, arrow, background);
  EXPECT_EQ(down[2][4], arrow);
  EXPECT_EQ(down[3][4], arrow);
  EXPECT_TRUE(kit::ArrowPixels(4).empty());
  EXPECT_TRUE(kit::ArrowPixels(255).empty());
}

}  // namespace
