#include "ui/model/HeaderSizing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace HeaderSizing;

// Two columns as the probes tree has them: "Display Name" 200 px, then the column that takes
// the rest (fixed).
TEST(HeaderSizing, ThePointerGripsAColumnEdgeWithinThreePixelsButNeverTheFixedOne) {
  const std::vector<int> widths{200, 300};
  const struct {
    int X;
    int Fixed;
    int Column;
  } cases[] = {
      {200, 1, 0}, {197, 1, 0},  {203, 1, 0},  {196, 1, -1}, {204, 1, -1},
      {0, 1, -1},  {500, 1, -1}, {500, -1, 1}, {100, 1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.X);
    SCOPED_TRACE(c.Fixed);
    EXPECT_EQ(EdgeAt(widths, c.X, c.Fixed), c.Column);
  }
  // Narrow columns: the nearest edge wins, the left one on a tie.
  const std::vector<int> narrow{10, 4, 50};
  EXPECT_EQ(EdgeAt(narrow, 10, -1), 0);
  EXPECT_EQ(EdgeAt(narrow, 13, -1), 1);
  EXPECT_EQ(EdgeAt(narrow, 12, -1), 0);
  EXPECT_EQ(EdgeAt(std::vector<int>{}, 0, -1), -1);
}

TEST(HeaderSizing, ADragFollowsThePointerWithinTheMinimumAndTheRoomLeft) {
  const struct {
    int X;
    int Min;
    int Max;
    int Width;
  } cases[] = {
      {300, 10, 480, 280},  // 80 px to the right
      {150, 10, 480, 130},  // to the left
      {0, 10, 480, 10},     // not below the minimum
      {900, 10, 480, 480},  // not beyond the room the other columns leave
      {900, 10, 5, 880},    // no room to speak of: the minimum rules, the drag is not held
      {220, 10, 5, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.X);
    EXPECT_EQ(DraggedWidth(200, 220, c.X, c.Min, c.Max), c.Width);
  }
  EXPECT_EQ(DraggedWidth(200, 220, -1000, 10, 5), 10);
}

TEST(HeaderSizing, ADoubleClickFitsTheWidestContent) {
  EXPECT_EQ(FittedWidth(std::vector<int>{120, 341, 90}, 10, 480), 341);
  EXPECT_EQ(FittedWidth(std::vector<int>{3, 5}, 10, 480), 10) << "the minimum";
  EXPECT_EQ(FittedWidth(std::vector<int>{900}, 10, 480), 480) << "the room left";
  EXPECT_EQ(FittedWidth(std::vector<int>{}, 10, 480), 10);
}

TEST(HeaderSizing, TheRoomForAColumnCountsTheColumnThatTakesTheRestAtItsMinimum) {
  const std::vector<int> widths{200, 300, 60};
  EXPECT_EQ(RoomFor(widths, 0, 560, 1, 10), 560 - 10 - 60);
  EXPECT_EQ(RoomFor(widths, 2, 560, 1, 10), 560 - 200 - 10);
  EXPECT_EQ(RoomFor(widths, 0, 560, -1, 10), 560 - 300 - 60);
}

}  // namespace
