// The program's scale in the class library and the kit: fonts made at the scaled height, controls
// laid out again when the scale changes, and pictures loaded from the scale they were made at.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "UiTestSupport.h"
#include "kit/KyCommon.h"
#include "ui/Dpi.h"
#include "ui/Font.h"
#include "ui/WinControl.h"
#include "ui/model/DpiScale.h"

namespace {

std::string AtDpi(int dpi) { return std::to_string(dpi) + " dpi"; }

int LogicalHeight(const TFont& font) {
  LOGFONTW logFont{};
  GetObjectW(font.Handle(), sizeof(logFont), &logFont);
  return logFont.lfHeight;
}

TEST(DpiScaleWin, FontsAreMadeAtTheScaledHeight) {
  struct TCase {
    int Dpi;
    int Height;
  };
  for (const TCase test : {TCase{96, -13}, TCase{120, -16}, TCase{144, -20}, TCase{192, -26}}) {
    SCOPED_TRACE(AtDpi(test.Dpi));
    const TScaleScope scale(test.Dpi);
    TFont font;
    font.SetHeight(13);
    EXPECT_EQ(LogicalHeight(font), test.Height);
  }
  // A font made before the scale changed is made again at the new one.
  TFont font;
  font.SetHeight(13);
  EXPECT_EQ(LogicalHeight(font), -13);
  const TScaleScope scale(144);
  EXPECT_EQ(LogicalHeight(font), -20);
}

TEST(DpiScaleWin, ControlsTakeTheirBoundsAtTheNewScale) {
  // Three children side by side and one aligned to the bottom, laid out at 96 dpi, then moved
  // to 144 dpi and back.
  TWinControl parent;
  parent.SetBounds(0, 0, 590, 501);
  TWinControl& left = parent.Own<TWinControl>();
  TWinControl& middle = parent.Own<TWinControl>();
  TControl& right = parent.Own<TControl>();
  TWinControl& bottom = parent.Own<TWinControl>();
  left.SetBounds(0, 41, 45, 26);
  middle.SetBounds(45, 41, 45, 26);
  right.SetBounds(90, 41, 45, 26);
  bottom.SetAlign(alBottom);
  bottom.SetHeight(49);
  parent.Handle();

  parent.ChangeScale(TDpiScale(96), TDpiScale(144));
  EXPECT_EQ(parent.BoundsRect(), TRect::Bounds(0, 0, 885, 752));
  EXPECT_EQ(left.BoundsRect(), (TRect{0, 62, 68, 101}));
  EXPECT_EQ(middle.BoundsRect(), (TRect{68, 62, 135, 101})) << "touching its neighbours";
  EXPECT_EQ(right.BoundsRect(), (TRect{135, 62, 203, 101}));
  EXPECT_EQ(bottom.BoundsRect(), (TRect{0, 752 - 74, 885, 752})) << "aligned at the new size";

  parent.ChangeScale(TDpiScale(144), TDpiScale(96));
  EXPECT_EQ(parent.BoundsRect(), TRect::Bounds(0, 0, 590, 501));
  EXPECT_EQ(middle.BoundsRect(), TRect::Bounds(45, 41, 45, 26));
  EXPECT_EQ(bottom.BoundsRect(), TRect::Bounds(0, 501 - 49, 590, 49));
}

TEST(DpiScaleWin, PicturesComeFromTheScaleTheyWereMadeAt) {
  // MENU_GLYPH is 24 x 24 at 96 dpi and made at 150 % and 200 % too.
  std::unique_ptr<TPngImage> made150, made200;
  {
    const TScaleScope scale(96);
    made150 = LoadResourcePng(L"MENU_GLYPH_150");
    made200 = LoadResourcePng(L"MENU_GLYPH_200");
  }
  ASSERT_TRUE(made150 && made200);
  ASSERT_EQ(made150->Width(), 36);
  ASSERT_EQ(made200->Width(), 48);
  struct TCase {
    int Dpi;
    int Size;
    const TPngImage* Same;  // the made picture it must equal pixel for pixel, if any
  };
  for (const TCase test : {TCase{96, 24, nullptr}, TCase{120, 30, nullptr},
                           TCase{144, 36, made150.get()}, TCase{192, 48, made200.get()}}) {
    SCOPED_TRACE(AtDpi(test.Dpi));
    const TScaleScope scale(test.Dpi);
    const std::unique_ptr<TPngImage> glyph = LoadResourcePng(L"MENU_GLYPH");
    ASSERT_TRUE(glyph);
    EXPECT_EQ(glyph->Width(), test.Size);
    EXPECT_EQ(glyph->Height(), test.Size);
    if (!test.Same) continue;
    int differing = 0;
    for (int y = 0; y < test.Size; ++y) {
      for (int x = 0; x < test.Size; ++x) {
        if (glyph->Pixels().Pixel32(x, y) != test.Same->Pixels().Pixel32(x, y)) ++differing;
      }
    }
    EXPECT_EQ(differing, 0) << "drawn as made, not resampled";
  }
  // A message box icon, 48 x 48 at 96 dpi, made at 150 % too.
  const TScaleScope scale(144);
  const std::unique_ptr<TPngImage> icon = LoadResourcePng(L"MB_ICONHAND");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->Width(), 72);
  EXPECT_EQ(LoadResourcePng(L"NO_SUCH_PICTURE"), nullptr);
}

// A frame is one pixel at 96 dpi: as thick as the scale makes it on every side, inside its box.
TEST(DpiScaleWin, FramesAreOneDesignPixelThickAtTheScale) {
  struct TCase {
    int Dpi;
    int Thickness;
  };
  for (const TCase test : {TCase{96, 1}, TCase{120, 1}, TCase{144, 2}, TCase{192, 2}}) {
    SCOPED_TRACE(AtDpi(test.Dpi));
    const TScaleScope scale(test.Dpi);
    TBitmap bitmap(20, 20, pf32bit);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush.Color = clWhite;
    canvas.FillRect(TRect::Bounds(0, 0, 20, 20));
    canvas.Brush.Color = clRed;
    canvas.FrameRect(TRect::Bounds(2, 2, 12, 12));
    GdiFlush();
    std::string across, down;
    for (int i = 0; i < 20; ++i) {
      across += PixelColor(bitmap, i, 8) == clRed ? 'x' : '.';
      down += PixelColor(bitmap, 8, i) == clRed ? 'x' : '.';
    }
    const std::string side(size_t(test.Thickness), 'x');
    const std::string expected =
        ".." + side + std::string(size_t(12 - 2 * test.Thickness), '.') + side + "......";
    EXPECT_EQ(across, expected);
    EXPECT_EQ(down, expected);

    // A frame one pixel wide or high is a line.
    canvas.Brush.Color = clWhite;
    canvas.FillRect(TRect::Bounds(0, 0, 20, 20));
    canvas.Brush.Color = clRed;
    canvas.FrameRect(TRect::Bounds(2, 16, 12, 1));
    canvas.FrameRect(TRect::Bounds(17, 2, 1, 12));
    GdiFlush();
    EXPECT_EQ(PixelColor(bitmap, 7, 16), clRed);
    EXPECT_EQ(PixelColor(bitmap, 17, 7), clRed);
    EXPECT_EQ(PixelColor(bitmap, 7, 17), clWhite);
  }
}

// The message box's list leaves room for a scroll bar as wide as the list's DPI makes it.
TEST(DpiScaleWin, SystemMetricsAreTakenAtTheDpiAsked) {
  const int at96 = SystemMetricAtDpi(SM_CXVSCROLL, 96);
  ASSERT_GT(at96, 0);
  EXPECT_NEAR(SystemMetricAtDpi(SM_CXVSCROLL, 192), 2 * at96, 1);
  EXPECT_NEAR(SystemMetricAtDpi(SM_CXVSCROLL, 144), at96 * 3 / 2, 1);
}

}  // namespace
