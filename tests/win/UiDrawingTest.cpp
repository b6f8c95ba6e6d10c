// Canvas, fonts, 32-bit bitmaps and GDI+ shapes.
#include <gtest/gtest.h>
#include <windows.h>

#include "UiTestSupport.h"
#include "ui/GdiPlus.h"

namespace {

TEST(Drawing, TextIsMeasuredInThePixelHeightAskedForWithCharacterExtents) {
  TBitmap bitmap(200, 60, pf32bit);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Font.SetName(L"Tahoma");
  canvas.Font.SetHeight(14);
  const int small = canvas.TextWidth(L"Stillmark");
  canvas.Font.SetHeight(28);
  const int large = canvas.TextWidth(L"Stillmark");
  EXPECT_GT(large, small * 3 / 2);
  EXPECT_GE(canvas.TextHeight(L"Stillmark"), 28);

  const std::vector<int> extents = canvas.CharacterExtents(L"Stillmark");
  ASSERT_EQ(extents.size(), 9u);
  for (size_t i = 1; i < extents.size(); ++i) EXPECT_GT(extents[i], extents[i - 1]);
  EXPECT_EQ(extents.back(), large);

  TRect rect = TRect::Bounds(0, 0, 60, 0);
  canvas.DrawText(L"one two three four", rect, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_GT(rect.Height(), canvas.TextHeight(L"one")) << "wrapped onto several lines";
  EXPECT_EQ(canvas.Font.Quality(), fqClearType);
}

TEST(Drawing, PremultipliedBitmapsComposeWithTheirAlpha) {
  TBitmap target(4, 1, pf32bit);
  target.Canvas().Brush.Color = clWhite;
  target.Canvas().FillRect(TRect::Bounds(0, 0, 4, 1));
  TBitmap source(4, 1, pf32bit);
  source.SetAlphaFormat(afPremultiplied);
  source.Pixel32(0, 0) = 0xFF0000FF;  // opaque blue
  source.Pixel32(1, 0) = 0x80000080;  // half blue, premultiplied
  source.Pixel32(2, 0) = 0x00000000;  // transparent
  source.DrawTo(target.Dc(), TRect::Bounds(0, 0, 4, 1));
  GdiFlush();
  EXPECT_EQ(PixelColor(target, 0, 0), clBlue);
  const TColor half = PixelColor(target, 1, 0);
  EXPECT_NEAR(int(half & 0xFF), 127, 2);
  EXPECT_EQ((half >> 16) & 0xFF, 255u);
  EXPECT_EQ(PixelColor(target, 2, 0), clWhite);

  // Constant opacity over an opaque copy.
  TBitmap opaque(2, 1, pf24bit);
  opaque.Canvas().Brush.Color = clBlack;
  opaque.Canvas().FillRect(TRect::Bounds(0, 0, 2, 1));
  opaque.DrawTo(target.Dc(), TRect::Bounds(2, 0, 2, 1), 170);
  GdiFlush();
  EXPECT_NEAR(int(PixelColor(target, 3, 0) & 0xFF), 255 - 170, 2);
}

TEST(Drawing, BitmapsResizeAndConvertKeepingTheirPixels) {
  TBitmap bitmap(2, 2, pf32bit);
  bitmap.Pixel32(1, 1) = 0x80102030;
  bitmap.SetSize(3, 3);
  EXPECT_EQ(bitmap.Pixel32(1, 1), 0x80102030u);
  EXPECT_EQ(bitmap.Pixel32(2, 2), 0u);
  bitmap.SetPixelFormat(pf24bit);
  const uint8_t* pixel = bitmap.ScanLine(1) + 3;
  EXPECT_EQ(pixel[0], 0x30);
  EXPECT_EQ(pixel[2], 0x10);
  TBitmap empty(0, 5, pf32bit);
  EXPECT_TRUE(empty.Empty());
  empty.DrawTo(bitmap.Dc(), TRect::Bounds(0, 0, 3, 3));  // draws nothing, fails nothing
}

TEST(Drawing, GdiPlusFillsShapesIntoATransparentBuffer) {
  TBitmap buffer(40, 40, pf32bit);
  buffer.SetAlphaFormat(afPremultiplied);
  {
    TGpCanvas canvas(buffer);
    ASSERT_TRUE(canvas.Ok());
    canvas.SetAntiAlias(true);
    canvas.FillEllipse(0, 0, 20, 20, ColorToArgb(clRed));
    TGpPath path;
    path.AddArc(20, 20, 10, 10, 180, 90);
    path.AddArc(29, 20, 10, 10, 270, 90);
    path.AddArc(29, 29, 10, 10, 0, 90);
    path.AddArc(20, 29, 10, 10, 90, 90);
    path.CloseFigure();
    canvas.FillPath(path, ColorToArgb(clBlue, 128));
    canvas.FillPie(0, 20, 20, 20, 0, 90, ColorToArgb(clGreen));
  }
  GdiFlush();
  EXPECT_EQ(buffer.Pixel32(10, 10), 0xFFFF0000u) << "ellipse interior, opaque red";
  EXPECT_EQ(buffer.Pixel32(0, 0) >> 24, 0u) << "outside the ellipse stays transparent";
  const uint32_t translucent = buffer.Pixel32(30, 30);
  EXPECT_NEAR(int(translucent >> 24), 128, 1);
  EXPECT_NEAR(int(translucent & 0xFF), 128, 1) << "blue premultiplied by its alpha";
  EXPECT_EQ(buffer.Pixel32(15, 35) >> 24, 255u) << "pie's quarter below right of centre";
  EXPECT_EQ(buffer.Pixel32(5, 25) >> 24, 0u) << "outside the pie";
}

}  // namespace
