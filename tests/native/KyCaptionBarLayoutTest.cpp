#include "kit/model/KyCaptionBarLayout.h"

#include <gtest/gtest.h>
#include <utility>

namespace {

using kit::ceClose;
using kit::ceMaximize;
using kit::ceMinimize;
using kit::ceRestore;

TEST(KyCaptionBarLayout, ButtonsFromTheRight) {
  kit::TCaptionButtonsInput in;
  in.Width = 800;
  in.Height = 41;
  auto layout = kit::LayoutCaptionButtons(in);
  EXPECT_EQ(layout.Rects[ceClose], TRect::Bounds(755, 0, 45, 41));
  EXPECT_EQ(layout.Rects[ceMaximize], TRect::Bounds(710, 0, 45, 41));
  EXPECT_EQ(layout.Rects[ceMinimize], TRect::Bounds(665, 0, 45, 41));
  EXPECT_EQ(layout.Rects[ceRestore], kit::kHiddenButton);
  EXPECT_EQ(layout.ButtonsWidth, 135);

  in.Maximized = true;
  layout = kit::LayoutCaptionButtons(in);
  EXPECT_EQ(layout.Rects[ceRestore], TRect::Bounds(710, 0, 45, 41));
  EXPECT_EQ(layout.Rects[ceMaximize], kit::kHiddenButton);

  // The message box: only the close button.
  in.Maximized = false;
  in.Visible = {true, false, false, true};
  layout = kit::LayoutCaptionButtons(in);
  EXPECT_EQ(layout.ButtonsWidth, 45);
  EXPECT_EQ(kit::CaptionButtonAt(layout, {700, 10}), -1);
  EXPECT_EQ(kit::CaptionButtonAt(layout, {755, 0}), ceClose) << "left and top edges inside";
  EXPECT_EQ(kit::CaptionButtonAt(layout, {800, 10}), -1) << "right edge outside";
  EXPECT_EQ(kit::CaptionButtonAt(layout, {790, 41}), -1) << "bottom edge outside";

  in.Visible = {false, false, false, false};
  EXPECT_EQ(kit::LayoutCaptionButtons(in).ButtonsWidth, 0);
}

TEST(KyCaptionBarLayout, HeightCentringAndMargins) {
  kit::TCaptionButtonsInput in;
  in.Width = 400;
  in.Height = 41;
  in.ButtonWidth = 50;
  in.ButtonHeight = 20;
  in.VerticalCenter = true;
  in.Margins = {3, 2, 10, 0};
  const auto layout = kit::LayoutCaptionButtons(in);
  // top = 41 div 2 - 20 div 2 + 2 = 12; right edge 400 + 3 - 10 = 393.
  EXPECT_EQ(layout.Rects[ceClose], TRect::Bounds(343, 12, 50, 20));
  in.VerticalCenter = false;
  EXPECT_EQ(kit::LayoutCaptionButtons(in).Rects[ceClose].Top, 2);
  in.ButtonHeight = 100;  // never taller than the bar
  EXPECT_EQ(kit::LayoutCaptionButtons(in).Rects[ceClose].Height(), 41);
}

TEST(KyCaptionBarLayout, ButtonSizesAsDrawn) {
  EXPECT_EQ(kit::CaptionButtonWidthFor(30), 50);
  EXPECT_EQ(kit::CaptionButtonWidthFor(45), 45) << "the designed width stays below 50";
  EXPECT_EQ(kit::CaptionButtonWidthFor(60), 60);
  kit::TCaptionButtonsInput in;
  in.Width = 400;
  in.Height = 41;
  for (const auto& [given, drawn] : {std::pair{100, 41}, {-5, 41}, {0, 41}, {30, 30}}) {
    SCOPED_TRACE(given);
    in.ButtonHeight = given;
    EXPECT_EQ(kit::LayoutCaptionButtons(in).Rects[ceClose].Height(), drawn);
  }
}

TEST(KyCaptionBarLayout, TitleKeepsClearOfTheButtons) {
  // 135 px of buttons + 8: a long title gets 800 - 2 x 143 = 514 px, centred.
  EXPECT_EQ(kit::CaptionTitleRect(800, 41, 700, 19, 143), TRect::Bounds(143, 11, 514, 19));
  EXPECT_EQ(kit::CaptionTitleRect(800, 41, 100, 19, 143), TRect::Bounds(350, 11, 100, 19));
  EXPECT_EQ(kit::CaptionTitleRect(200, 41, 100, 19, 143).Width(), 0);
}

}  // namespace
