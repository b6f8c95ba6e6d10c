// The kit's drawing routines and property groups on real bitmaps.
#include "kit/KyCommon.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "ProgramFonts.h"
#include "UiTestSupport.h"
#include "kit/KyColors.h"
#include "ui/GdiHandles.h"

namespace {

TBitmap Filled(int w, int h, TColor color, TPixelFormat format = pf32bit) {
  TBitmap bitmap(w, h, format);
  bitmap.Canvas().Brush.Color = color;
  bitmap.Canvas().FillRect(TRect::Bounds(0, 0, w, h));
  GdiFlush();
  return bitmap;
}

TEST(KyCommon, TintTouchesOnlyPremultipliedThirtyTwoBitBuffers) {
  TBitmap rgb = Filled(2, 1, RgbHex(0x123456), pf24bit);
  TintBitmap32(&rgb, clRed);
  const uint8_t* row = rgb.ScanLine(0);
  EXPECT_EQ(row[0], 0x56);  // 24-bit: untouched
  EXPECT_EQ(row[2], 0x12);

  TBitmap buffer;
  InitBitmap32(&buffer, 3, 1);
  buffer.Pixel32(0, 0) = 0x00112233;  // alpha 0 with stray bytes
  buffer.Pixel32(1, 0) = 0xFFFFFFFF;
  buffer.Pixel32(2, 0) = 0x80808080;
  TintBitmap32(&buffer, clBlack);
  EXPECT_EQ(buffer.Pixel32(0, 0), 0x00112233u);
  EXPECT_EQ(buffer.Pixel32(1, 0), 0xFF010101u) << "black is taken as #010101";
  EXPECT_EQ(buffer.Pixel32(2, 0), 0x80000000u);

  // A buffer without premultiplied alpha is left alone.
  buffer.SetAlphaFormat(afIgnored);
  TintBitmap32(&buffer, clWhite);
  EXPECT_EQ(buffer.Pixel32(1, 0), 0xFF010101u);
  TintBitmap32(nullptr, clWhite);
}

TEST(KyCommon, BuffersOfNoSizeAreEmptyAndDrawNothing) {
  TBitmap buffer;
  InitBitmap32(&buffer, 5, 0);
  EXPECT_TRUE(buffer.Empty());
  TBitmap target = Filled(4, 4, clWhite);
  DrawBitmap32(target.Canvas(), buffer, 0, 0);
  ClearBitmap32(&buffer);
  ResizeBitmap32(&buffer, 3, 3);
  EXPECT_TRUE(buffer.Empty()) << "an empty bitmap is not stretched";
  EXPECT_EQ(PixelColor(target, 0, 0), clWhite);
  InitBitmap32(nullptr, 3, 3);
}

TEST(KyCommon, ResizeStretchesAndZeroKeepsADimension) {
  TBitmap buffer;
  InitBitmap32(&buffer, 1, 2);
  buffer.Pixel32(0, 0) = 0x40000000;
  buffer.Pixel32(0, 1) = 0xFF000000;
  ResizeBitmap32(&buffer, 6, 0);
  ASSERT_EQ(buffer.Width(), 6);
  ASSERT_EQ(buffer.Height(), 2);
  EXPECT_EQ(buffer.AlphaFormat(), afPremultiplied);
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(buffer.Pixel32(x, 0), 0x40000000u);
    EXPECT_EQ(buffer.Pixel32(x, 1), 0xFF000000u);
  }
}

TEST(KyCommon, GrayscaleKeepsAlpha) {
  TBitmap buffer;
  InitBitmap32(&buffer, 1, 1);
  buffer.Pixel32(0, 0) = 0x80300060;
  GrayscaleBitmap32(&buffer);
  EXPECT_EQ(buffer.Pixel32(0, 0), 0x80303030u);
}

TEST(KyCommon, ArrowIsDrawnOnTheCanvasWithinItsBox) {
  const TColor arrow = RgbHex(0x00A4DD);
  TBitmap target = Filled(20, 20, clWhite);
  DrawArrow(&target.Canvas(), arrow, 5, 6, adDown);
  GdiFlush();
  EXPECT_EQ(PixelColor(target, 5 + 4, 6 + 2), arrow);
  EXPECT_EQ(PixelColor(target, 5 + 4, 6 + 3), arrow);
  EXPECT_EQ(PixelColor(target, 5 + 1, 6), arrow);
  EXPECT_EQ(PixelColor(target, 5, 6), BlendColors(arrow, clWhite, 222));
  EXPECT_EQ(target.Canvas().Pen.Color, arrow) << "the canvas keeps the pen";
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      if (x >= 5 && x <= 13 && y >= 6 && y <= 10) continue;
      ASSERT_EQ(PixelColor(target, x, y), clWhite) << x << "," << y;
    }
  }
  TBitmap untouched = Filled(10, 10, clWhite);
  DrawArrow(&untouched.Canvas(), arrow, 0, 0, 4);
  GdiFlush();
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) ASSERT_EQ(PixelColor(untouched, x, y), clWhite);
  }
}

TEST(KyCommon, TilesContinueAPatternFromTheOffsets) {
  // A 10 x 10 picture: red left half, blue right half, drawn over 25 x 5 from offset (3, 0).
  TBitmap tile = Filled(10, 10, clBlue, pf24bit);
  tile.Canvas().Brush.Color = clRed;
  tile.Canvas().FillRect(TRect::Bounds(0, 0, 5, 10));
  TPicture picture;
  picture.SetGraphic(tile.Clone());
  TBitmap target = Filled(25, 5, clWhite);
  TilePicture(&target.Canvas(), &picture, 25, 5, 3, 0, clWhite);
  GdiFlush();
  // x = 0 is the picture's column 3: red; x = 2 is column 5: blue; x = 7 is the next copy.
  EXPECT_EQ(PixelColor(target, 0, 0), clRed);
  EXPECT_EQ(PixelColor(target, 2, 4), clBlue);
  EXPECT_EQ(PixelColor(target, 7, 0), clRed);
  EXPECT_EQ(PixelColor(target, 24, 0), clBlue) << "the last column (picture column 7) too";
  // Drawn for a child 5 px from its parent's left (as a see-through child asks its parent):
  // the device's x = 0 is the parent's x = 5, picture column 8.
  TBitmap child = Filled(25, 5, clWhite);
  SetViewportOrgEx(child.Canvas().Handle(), -5, 0, nullptr);
  TilePicture(&child.Canvas(), &picture, 25, 5, 3, 0, clWhite);
  SetViewportOrgEx(child.Canvas().Handle(), 0, 0, nullptr);
  GdiFlush();
  EXPECT_EQ(PixelColor(child, 0, 0), clBlue);
  EXPECT_EQ(PixelColor(child, 2, 0), clRed) << "column 0 of the next copy";
  // A picture taller than the area: only its rows from the offset on show, here 18 and 19 red,
  // 20 to 22 blue; also through a viewport moved 3 px up, as a child's would be.
  TBitmap tall = Filled(10, 40, clBlue, pf24bit);
  tall.Canvas().Brush.Color = clRed;
  tall.Canvas().FillRect(TRect::Bounds(0, 0, 10, 20));
  TPicture strip;
  strip.SetGraphic(tall.Clone());
  for (const int shift : {0, 3}) {
    SCOPED_TRACE(shift);
    TBitmap band = Filled(25, 10, clWhite);
    SetViewportOrgEx(band.Canvas().Handle(), 0, shift, nullptr);
    TilePicture(&band.Canvas(), &strip, 25, 5, 0, 18, clWhite);
    GdiFlush();
    EXPECT_EQ(PixelColor(band, 0, shift), clRed);
    EXPECT_EQ(PixelColor(band, 24, shift + 1), clRed);
    EXPECT_EQ(PixelColor(band, 0, shift + 2), clBlue);
    EXPECT_EQ(PixelColor(band, 13, shift + 4), clBlue);
    EXPECT_EQ(PixelColor(band, 0, shift + 5), clWhite) << "nothing below the area";
  }
  TPicture empty;
  TilePicture(&target.Canvas(), &empty, 25, 5, 0, 0, clWhite);
  TilePicture(nullptr, &picture, 25, 5, 0, 0, clWhite);
}

TEST(KyCommon, OpacityFillsShowTheColourAtTheirOpacity) {
  TBitmap target = Filled(4, 1, clWhite);
  FillRectOpacity32(target.Canvas(), TRect::Bounds(0, 0, 1, 1), clBlack, 255);
  DrawOpacityRect(target.Canvas(), TRect::Bounds(1, 0, 1, 1), clRed, 255);
  FillRectOpacity32(target.Canvas(), TRect::Bounds(2, 0, 1, 1), clBlue, 128);
  DrawOpacityRect(target.Canvas(), TRect::Bounds(3, 0, 1, 1), clNone, 255);
  GdiFlush();
  EXPECT_EQ(PixelColor(target, 0, 0), RgbHex(0x010101));
  EXPECT_EQ(PixelColor(target, 1, 0), clRed);
  const TColor half = PixelColor(target, 2, 0);
  EXPECT_EQ((half >> 16) & 0xFF, 255u);
  EXPECT_NEAR(int(half & 0xFF), 127, 2);
  EXPECT_EQ(PixelColor(target, 3, 0), clWhite);
}

TEST(KyCommon, RoundRectBufferIsFilledInsideAndClearAtTheCorners) {
  const auto buffer = CreateRoundRectBitmap(RgbHex(0x00A4DD), 40, 20, 10, 200);
  ASSERT_EQ(buffer->Width(), 40);
  EXPECT_EQ(buffer->AlphaFormat(), afPremultiplied);
  EXPECT_EQ(buffer->Pixel32(20, 10) >> 24, 200u);
  EXPECT_EQ(buffer->Pixel32(0, 0), 0u);
  EXPECT_EQ(buffer->Pixel32(39, 19), 0u);
}

TEST(KyCommon, CopyCanvasRectCapturesFromTheOrigin) {
  TBitmap source = Filled(10, 10, clRed);
  std::unique_ptr<TBitmap> copy;
  CopyCanvasRect(source.Canvas(), TRect::Bounds(0, 0, 4, 3), copy);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Width(), 4);
  EXPECT_EQ(copy->Height(), 3);
  EXPECT_EQ(PixelColor(*copy, 3, 2), clRed);
}

TEST(KyCommon, ResourcePicturesLoadOrAnswerNone) {
  EXPECT_EQ(LoadResourcePng(L"NO_SUCH_PICTURE"), nullptr);
  std::unique_ptr<TBitmap> bitmap;
  EXPECT_FALSE(LoadResourcePngBitmap(L"NO_SUCH_PICTURE", bitmap));
  ASSERT_TRUE(bitmap) << "the bitmap is made in every case";
  EXPECT_TRUE(bitmap->Empty());
  EXPECT_EQ(bitmap->PixelFormat(), pf32bit);

  ASSERT_TRUE(LoadResourcePngBitmap(L"SHADOW_SPRITE_T", bitmap));
  EXPECT_EQ(bitmap->Width(), 1);
  EXPECT_EQ(bitmap->Height(), 16);
  EXPECT_EQ(bitmap->AlphaFormat(), afPremultiplied);
  EXPECT_EQ(bitmap->Pixel32(0, 0), 0x01000000u);
  EXPECT_EQ(bitmap->Pixel32(0, 15), 0x24000000u);
}

TEST(KyCommon, PictureTests) {
  TPicture none;
  EXPECT_FALSE(IsPictureAssigned(&none));
  EXPECT_FALSE(IsPictureAssigned(nullptr));
  TPicture thin;
  thin.SetGraphic(std::make_unique<TBitmap>(0, 16));
  EXPECT_FALSE(IsPictureAssigned(&thin));
  EXPECT_FALSE(IsGraphicUsable(&thin));
  TPicture one;
  one.SetGraphic(std::make_unique<TBitmap>(1, 1));
  EXPECT_TRUE(IsPictureAssigned(&one));
  EXPECT_TRUE(IsGraphicUsable(one.Graphic()));
  EXPECT_EQ(ColorToGPColor(RgbHex(0x123456)), 0xFF123456u);
  EXPECT_EQ(ColorToGPColor(clBtnFace) >> 24, 0xFFu);
}

// Wrapping reads every piece's width from one measure of the rest of the line: that holds only
// if a prefix's width in a longer measure is the width the prefix has alone.
TEST(KyCommon, PrefixWidthsAreTheWidthsOfThePrefixesAlone) {
  RegisterProgramFonts();
  const TMemoryDc dc(CreateCompatibleDC(nullptr));
  const std::wstring texts[] = {
      L"Unpatched items who represent a privacy risk.\tOptional, ff fi AV Wa -- 'quoted'",
      L"Елементи, що не виправлені, становлять ризик для приватності.",
      L"Zmiany są zapisywane; część usług łączy się z Internetem."};
  for (const wchar_t* face : {L"Open Sans", L"Open Sans Light", L"Open Sans SemiBold"}) {
    for (const int height : {-13, -20, -31}) {
      const TFontHandle font(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                         DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, face));
      const TSelectObject selected(dc.Get(), font.Get());
      TDcTextMeasurer measurer(dc.Get());
      for (const std::wstring& text : texts) {
        const std::vector<int> widths = measurer.PrefixWidths(text);
        ASSERT_EQ(widths.size(), text.size());
        for (size_t k = 0; k < text.size(); ++k) {
          ASSERT_EQ(widths[k], measurer.TextWidth(text.substr(0, k + 1)))
              << face << " " << height << ": " << text.substr(0, k + 1);
        }
      }
    }
  }
  EXPECT_TRUE(TDcTextMeasurer(dc.Get()).PrefixWidths(L"").empty());
}

TEST(KyColors, Palette) {
  EXPECT_EQ(DefaultFontName, L"Open Sans");
  EXPECT_EQ(DefaultFontColor, RgbHex(0x333333));
  EXPECT_EQ(PanelBackgroundColor, RgbHex(0xFAFAFA));
  EXPECT_EQ(GlyphHoverColor, RgbHex(0x00A4DD));
  EXPECT_EQ(HeaderActiveColor, RgbHex(0xEAEAEA));
}

}  // namespace
