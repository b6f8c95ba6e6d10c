#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/model/KyCaptionBarLayout.h"
#include "ui/model/DpiScale.h"
#include "ui/model/TreeRows.h"

namespace {

constexpr int kDpis[] = {96, 120, 144, 192};

std::string AtDpi(int dpi) { return std::to_string(dpi) + " dpi"; }

TEST(DpiScale, ScalesPositionsToTheNearestDevicePixel) {
  struct TCase {
    int Dpi;
    int At96;
    int Device;
  };
  const TCase cases[] = {
      {96, 0, 0},    {96, 1, 1},    {96, 26, 26},  {96, 590, 590},   {96, -7, -7},
      {120, 1, 1},   {120, 2, 3},   {120, 26, 33}, {120, 590, 738},  {120, 501, 626},
      {144, 1, 2},   {144, 7, 11},  {144, 26, 39}, {144, 590, 885},  {144, 501, 752},
      {144, -1, -1}, {144, -3, -4}, {192, 26, 52}, {192, 501, 1002}, {192, -7, -14},
      {0, 590, 590},  // a failed DPI query counts as 96
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(AtDpi(test.Dpi) + ", " + std::to_string(test.At96));
    EXPECT_EQ(TDpiScale(test.Dpi).Scale(test.At96), test.Device);
  }
}

// Boxes side by side at 96 dpi (a bar's buttons, a view's columns) stay side by side: each one
// starts where the one before ends and together they span exactly the scaled whole.
TEST(DpiScale, NeighboursNeitherGapNorOverlap) {
  const std::vector<int> widths = {45, 45, 45, 7, 13, 1, 26, 3, 448};
  for (const int dpi : kDpis) {
    for (const int start : {0, 1, 8, -5}) {
      SCOPED_TRACE(AtDpi(dpi) + ", from " + std::to_string(start));
      const TDpiScale scale(dpi);
      int left = start;
      int deviceRight = scale.Scale(start);
      int deviceTotal = 0;
      for (const int width : widths) {
        const TRect box = scale.Rect(TRect::Bounds(left, 0, width, 10));
        EXPECT_EQ(box.Left, deviceRight) << "touches the box before";
        EXPECT_EQ(box.Width(), scale.Size(left, width));
        EXPECT_GE(box.Width(), width * dpi / 96 - 1);
        EXPECT_LE(box.Width(), width * dpi / 96 + 1);
        deviceRight = box.Right;
        deviceTotal += box.Width();
        left += width;
      }
      EXPECT_EQ(deviceTotal, scale.Size(start, left - start));
    }
  }
}

TEST(DpiScale, DevicePointsHitWhatWasPaintedUnderThem) {
  for (const int dpi : {72, 96, 120, 144, 168, 192}) {
    SCOPED_TRACE(AtDpi(dpi));
    const TDpiScale scale(dpi);
    for (int device = -60; device <= 900; ++device) {
      const int at96 = scale.Unscale(device);
      ASSERT_LE(scale.Scale(at96), device) << device;
      ASSERT_GT(scale.Scale(at96 + 1), device) << device;
    }
    if (dpi >= 96) {
      for (int at96 = -40; at96 <= 600; ++at96) ASSERT_EQ(scale.Unscale(scale.Scale(at96)), at96);
    }
  }
  EXPECT_EQ(TDpiScale(144).UnscalePoint({884, 751}), (TPoint{589, 500}));
}

// A window that moves to a monitor of another DPI lays its controls out again from the device
// bounds they have: the result is what the new DPI gives the design, and coming back restores it.
TEST(DpiScale, RescalingGoesThroughTheDesign) {
  const TRect designs[] = {TRect::Bounds(0, 0, 590, 501), TRect::Bounds(8, 41, 64, 41),
                           TRect::Bounds(-3, 7, 1, 13), TRect::Bounds(527, 452, 55, 35)};
  for (const int from : kDpis) {
    for (const int to : kDpis) {
      for (const TRect& design : designs) {
        SCOPED_TRACE(AtDpi(from) + " to " + AtDpi(to) + ", left " + std::to_string(design.Left));
        const TRect there =
            RescaleRect(TDpiScale(from).Rect(design), TDpiScale(from), TDpiScale(to));
        EXPECT_EQ(there, TDpiScale(to).Rect(design));
        EXPECT_EQ(RescaleRect(there, TDpiScale(to), TDpiScale(from)), TDpiScale(from).Rect(design));
      }
    }
  }
}

TEST(DpiScale, FontHeightsGrowWithTheirSign) {
  struct TCase {
    int Dpi;
    int At96;
    int Device;
  };
  const TCase cases[] = {
      {96, -13, -13}, {120, -14, -18}, {144, -13, -20}, {144, 13, 20},
      {144, 0, 0},    {192, -11, -22}, {120, 11, 14},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(AtDpi(test.Dpi) + ", " + std::to_string(test.At96));
    EXPECT_EQ(TDpiScale(test.Dpi).FontHeight(test.At96), test.Device);
  }
}

TEST(DpiScale, PicturesAreOnlyScaledDown) {
  struct TCase {
    int Dpi;
    int Percent;
  };
  const TCase cases[] = {{72, 100},  {96, 100},  {97, 150},  {120, 150}, {144, 150},
                         {145, 200}, {168, 200}, {192, 200}, {288, 200}};
  for (const auto& test : cases) {
    SCOPED_TRACE(AtDpi(test.Dpi));
    EXPECT_EQ(PictureScaleFor(test.Dpi), test.Percent);
  }
}

TEST(DpiScale, CaptionButtonsFillTheBarFromItsRightEdge) {
  for (const int dpi : kDpis) {
    for (const bool margins : {false, true}) {
      SCOPED_TRACE(AtDpi(dpi) + (margins ? ", with margins" : ""));
      const TDpiScale scale(dpi);
      kit::TCaptionButtonsInput in;
      in.Scale = scale;
      in.Width = scale.Scale(590);  // the main window
      in.Height = scale.Scale(41);
      if (margins) in.Margins = {0, 0, 8, 0};
      const auto layout = kit::LayoutCaptionButtons(in);
      const TRect& close = layout.Rects[kit::ceClose];
      const TRect& maximize = layout.Rects[kit::ceMaximize];
      const TRect& minimize = layout.Rects[kit::ceMinimize];
      EXPECT_EQ(close.Right, in.Width - (margins ? scale.Scale(8) : 0));
      EXPECT_EQ(maximize.Right, close.Left);
      EXPECT_EQ(minimize.Right, maximize.Left);
      EXPECT_EQ(in.Width - minimize.Left, layout.ButtonsWidth);
      EXPECT_EQ(close.Width() + maximize.Width() + minimize.Width(),
                scale.Size(margins ? 8 : 0, 135));
      for (const TRect& button : {close, maximize, minimize}) {
        EXPECT_EQ(button.Top, 0);
        EXPECT_EQ(button.Height(), in.Height);
        EXPECT_NEAR(button.Width(), 45.0 * dpi / 96, 1.0);
      }
      // A click one pixel either side of a shared edge lands on one button each.
      EXPECT_EQ(kit::CaptionButtonAt(layout, {close.Left - 1, 5}), kit::ceMaximize);
      EXPECT_EQ(kit::CaptionButtonAt(layout, {close.Left, 5}), kit::ceClose);
      EXPECT_EQ(kit::CaptionButtonAt(layout, {minimize.Left - 1, 5}), -1);
    }
  }
  // At 144 dpi the three 45-pixel buttons take 68, 67 and 68 device pixels: 203 in all.
  kit::TCaptionButtonsInput in;
  in.Scale = TDpiScale(144);
  in.Width = 885;
  in.Height = 62;
  const auto layout = kit::LayoutCaptionButtons(in);
  EXPECT_EQ(layout.Rects[kit::ceClose], (TRect{817, 0, 885, 62}));
  EXPECT_EQ(layout.Rects[kit::ceMaximize], (TRect{750, 0, 817, 62}));
  EXPECT_EQ(layout.Rects[kit::ceMinimize], (TRect{682, 0, 750, 62}));
}

// The probes view: a 40-pixel header over rows of 26, the rows at their scaled height, each
// device row hit by exactly the pixels it is painted on, the last one ending at the content's end.
TEST(DpiScale, TreeRowsTileTheTree) {
  for (const int dpi : kDpis) {
    SCOPED_TRACE(AtDpi(dpi));
    const TDpiScale scale(dpi);
    const TRowGeometry rows{scale.Scale(40), 0, scale.Scale(26), 12};
    if (dpi == 144) {
      EXPECT_EQ(rows.RowHeight, 39);
    }
    for (int row = 0; row < rows.RowCount; ++row) {
      const int top = RowTopY(rows, row);
      const int next = RowTopY(rows, row + 1);
      EXPECT_EQ(next - top, rows.RowHeight);
      EXPECT_EQ(RowAtY(rows, top), row);
      EXPECT_EQ(RowAtY(rows, next - 1), row);
    }
    EXPECT_EQ(RowAtY(rows, rows.RowsTop - 1), -1);
    EXPECT_EQ(RowTopY(rows, rows.RowCount), rows.RowsTop + rows.RowCount * rows.RowHeight);
    EXPECT_EQ(RowAtY(rows, RowTopY(rows, rows.RowCount)), -1);
  }
}

TEST(DpiScale, TheProgramScaleIsSharedAndDefaultsToTheDesign) {
  EXPECT_EQ(ProgramScale().Dpi(), 96);
  SetProgramScale(TDpiScale(144));
  EXPECT_EQ(ProgramScale().Scale(590), 885);
  SetProgramScale(TDpiScale());
  EXPECT_TRUE(ProgramScale().IsIdentity());
}

}  // namespace
