#include <gtest/gtest.h>

#include "ui/model/AlignLayout.h"

namespace {

TEST(AlignLayout, StacksEdgesInCreationOrderAndFillsTheRest) {
  // A caption bar over a view, a status line at the bottom, a menu button on the left.
  std::vector<TAlignItem> items = {
      {alTop, true, TRect::Bounds(5, 5, 10, 41)},    {alClient, true, TRect::Bounds(0, 0, 1, 1)},
      {alBottom, true, TRect::Bounds(0, 0, 50, 37)}, {alLeft, true, TRect::Bounds(0, 0, 64, 9)},
      {alTop, true, TRect::Bounds(0, 0, 10, 10)},    {alRight, true, TRect::Bounds(0, 0, 20, 9)},
      {alNone, true, TRect::Bounds(7, 8, 9, 10)},    {alTop, false, TRect::Bounds(1, 2, 3, 4)},
  };
  AlignItems(TRect::Bounds(0, 0, 590, 501), items);
  EXPECT_EQ(items[0].Bounds, TRect::Bounds(0, 0, 590, 41));
  EXPECT_EQ(items[4].Bounds, TRect::Bounds(0, 41, 590, 10)) << "second top control below the first";
  EXPECT_EQ(items[2].Bounds, TRect::Bounds(0, 464, 590, 37));
  EXPECT_EQ(items[3].Bounds, TRect::Bounds(0, 51, 64, 413));
  EXPECT_EQ(items[5].Bounds, TRect::Bounds(570, 51, 20, 413));
  EXPECT_EQ(items[1].Bounds, TRect::Bounds(64, 51, 506, 413));
  EXPECT_EQ(items[6].Bounds, TRect::Bounds(7, 8, 9, 10)) << "unaligned control untouched";
  EXPECT_EQ(items[7].Bounds, TRect::Bounds(1, 2, 3, 4)) << "hidden control takes no room";
}

TEST(AlignLayout, AClientTooSmallGivesEmptyRectanglesNotNegativeOnes) {
  std::vector<TAlignItem> items = {{alTop, true, TRect::Bounds(0, 0, 10, 30)},
                                   {alTop, true, TRect::Bounds(0, 0, 10, 30)},
                                   {alClient, true, TRect::Bounds(0, 0, 10, 10)}};
  AlignItems(TRect::Bounds(0, 0, 40, 40), items);
  EXPECT_EQ(items[1].Bounds, TRect::Bounds(0, 30, 40, 30));
  EXPECT_EQ(items[2].Bounds.Width(), 40);
  EXPECT_EQ(items[2].Bounds.Height(), 0);
}

}  // namespace
