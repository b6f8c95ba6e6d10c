// Panels, labels, gauge and header painted into memory and checked where their looks are fixed.
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "kit/KyBitmapPanel.h"
#include "kit/KyGauge.h"
#include "kit/KyHeader.h"
#include "kit/KyJustifyLabel.h"
#include "kit/KyPanel.h"
#include "kit/KyRoundedPanel.h"
#include "kit/model/KyColorMath.h"
#include "ui/GdiHandles.h"

namespace {

TEST(KitPanel, BackgroundAndBordersOfBothModes) {
  auto form = MakeForm(300, 200);
  TKyPanel& panel = form->Own<TKyPanel>();
  panel.SetBounds(10, 10, 200, 100);
  TBitmap normal = PaintToBitmap(panel);
  EXPECT_EQ(PixelColor(normal, 100, 50), RgbHex(0xFAFAFA));
  for (auto [x, y] : {std::pair{0, 50}, {199, 50}, {100, 0}, {100, 99}})
    EXPECT_EQ(PixelColor(normal, x, y), RgbHex(0xF7F8F8)) << x << "," << y;

  KyPanel::TLookAndFeel look = panel.LookAndFeel();
  look.Mode = pmAdvanced;
  look.Advanced.BorderTop.Width = 0;
  look.Advanced.BorderLeft = {.Color = clRed, .Width = 2};
  look.Advanced.BorderRight.Color = clBlue;
  look.Advanced.BorderBottom.Color = clGreen;
  panel.SetLookAndFeel(look);
  TBitmap custom = PaintToBitmap(panel);
  EXPECT_EQ(PixelColor(custom, 1, 50), clRed);
  EXPECT_EQ(PixelColor(custom, 2, 50), RgbHex(0xFAFAFA));
  EXPECT_EQ(PixelColor(custom, 199, 50), clBlue);
  EXPECT_EQ(PixelColor(custom, 100, 99), clGreen) << "bottom strip drawn last covers the corners";
  EXPECT_EQ(PixelColor(custom, 100, 0), RgbHex(0xFAFAFA)) << "no top strip";
  EXPECT_EQ(panel.FilledRect(), (TRect{0, 0, 199, 99}));
}

TEST(KitPanel, AnimatedShowAndHideFadeInStepsOfTen) {
  auto form = MakeForm(300, 200);
  TKyPanel& panel = form->Own<TKyPanel>();
  panel.SetBehavior({.OverlayAnimation = true});
  KyPanel::TLookAndFeel look = panel.LookAndFeel();
  look.AlphaBlend = true;
  look.AlphaBlendValue = 300;
  TKyPanel& opaque = form->Own<TKyPanel>();
  opaque.SetBehavior({.OverlayAnimation = true});
  opaque.SetLookAndFeel(look);
  opaque.SetVisible(false);
  EXPECT_EQ(opaque.Alpha(), 255) << "an opacity above 255 is taken as 255";
  look.AlphaBlendValue = 170;
  panel.SetLookAndFeel(look);
  panel.SetVisible(false);  // starts a fade-out from 170
  int fadedOut = 0, fadedIn = 0;
  panel.HaveFadeOut = [&] { ++fadedOut; };
  panel.HaveFadeIn = [&] { ++fadedIn; };
  std::vector<int> out;
  while (fadedOut == 0 && out.size() < 40) {
    panel.FadeTick();
    out.push_back(panel.Alpha());
  }
  EXPECT_EQ(out.size(), 17u);
  EXPECT_EQ(out.back(), 0);
  EXPECT_FALSE(panel.Visible());
  panel.SetVisible(false);
  EXPECT_EQ(panel.FadeMode(), fdOut) << "the same value again does nothing";

  panel.SetVisible(true);
  EXPECT_TRUE(panel.Visible());
  std::vector<int> in = {panel.Alpha()};
  while (fadedIn == 0 && in.size() < 40) {
    panel.FadeTick();
    in.push_back(panel.Alpha());
  }
  EXPECT_EQ(in.front(), 0);
  EXPECT_EQ(in[1], 10);
  EXPECT_EQ(in[in.size() - 2], 160);
  EXPECT_EQ(in.back(), 170);
  EXPECT_EQ(fadedIn, 1);
}

TEST(KitPanel, CaptionSitsInTheMiddleOnTheBackground) {
  auto form = MakeForm(300, 200);
  TKyPanel& panel = form->Own<TKyPanel>();
  panel.SetBounds(0, 0, 200, 60);
  panel.SetCaption(L"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  panel.Font().SetColor(clBlack);
  TBitmap bitmap = PaintToBitmap(panel);
  int dark = 0;
  for (int x = 2; x < 198; ++x)
    if ((PixelColor(bitmap, x, 30) & 0xFF) < 0x80) ++dark;
  EXPECT_GT(dark, 10) << "the caption's middle row has ink";
  EXPECT_EQ(PixelColor(bitmap, 100, 5), RgbHex(0xFAFAFA)) << "above the caption band";
}

TEST(KitRoundedPanel, ShapeOverTheSquareAndNoBorderWithoutAColour) {
  auto form = MakeForm(300, 200);
  TKyRoundedPanel& panel = form->Own<TKyRoundedPanel>();
  panel.SetBounds(0, 0, 120, 80);
  auto look = panel.LookAndFeel();
  look.BackgroundAlpha = 255;
  look.BorderWidth = 2;  // no colour: no border
  panel.SetLookAndFeel(look);
  TBitmap bitmap = PaintToBitmap(panel);
  EXPECT_EQ(PixelColor(bitmap, 60, 40), clWhite);
  EXPECT_EQ(PixelColor(bitmap, 60, 1), clWhite) << "full-size shape without a border";
  EXPECT_EQ(PixelColor(bitmap, 0, 0), RgbHex(0x808080)) << "the corner shows the square";

  look.BorderColor = clRed;
  panel.SetLookAndFeel(look);
  bitmap = PaintToBitmap(panel);
  EXPECT_EQ(PixelColor(bitmap, 60, 0), clRed);
  EXPECT_EQ(PixelColor(bitmap, 60, 40), clWhite);
  look.BackgroundAlpha = 300;
  panel.SetLookAndFeel(look);
  bitmap = PaintToBitmap(panel);
  EXPECT_EQ(PixelColor(bitmap, 60, 40), clWhite) << "an alpha above 255 paints as 255";
}

TEST(KitBitmapPanel, ColourAndPictureAtTheTopLeft) {
  auto form = MakeForm(400, 200);
  TKyBitmapPanel& panel = form->Own<TKyBitmapPanel>();
  EXPECT_EQ(panel.Width(), 300);
  TBitmap picture(10, 10, pf32bit);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) picture.Pixel32(x, y) = 0xFF0000FF;  // blue
  panel.SetBackgroundImage(picture);
  panel.SetBackgroundColor(clRed);
  TBitmap bitmap = PaintToBitmap(panel);
  EXPECT_EQ(PixelColor(bitmap, 5, 5), clBlue);
  EXPECT_EQ(PixelColor(bitmap, 50, 50), clRed);
}

// A point on the ring at an angle (degrees clockwise from three o'clock) in the middle of the
// ring's width.
TColor RingPixel(const TBitmap& bitmap, double angle, int size = 128, int ring = 4) {
  const double radius = (size - 10) / 2.0 - ring / 2.0;
  const double centre = size / 2.0;
  const double a = angle * 3.14159265358979 / 180.0;
  return PixelColor(bitmap, int(std::lround(centre + radius * std::cos(a))),
                    int(std::lround(centre + radius * std::sin(a))));
}

TEST(KitGauge, ProgressFillsClockwiseFromSixOClock) {
  auto form = MakeForm(300, 200);
  TKyGauge& gauge = form->Own<TKyGauge>();
  gauge.SetLookAndFeel({.Width = 10});
  TBitmap empty = PaintToBitmap(gauge);
  EXPECT_EQ(gauge.Text(), L"0");
  EXPECT_EQ(RingPixel(empty, 100, 128, 10), RgbHex(0xFAFAFA));
  EXPECT_EQ(PixelColor(empty, 2, 2), clWhite) << "the square's colour";

  gauge.SetPosition(40);
  TBitmap forty = PaintToBitmap(gauge);
  EXPECT_EQ(gauge.Text(), L"40");
  const TColor progress = RgbHex(0x0096C9);
  EXPECT_EQ(RingPixel(forty, 95, 128, 10), progress);
  EXPECT_EQ(RingPixel(forty, 90 + 140, 128, 10), progress);
  EXPECT_EQ(RingPixel(forty, 90 + 150, 128, 10), RgbHex(0xFAFAFA)) << "144 degrees, not more";
  EXPECT_EQ(RingPixel(forty, 85, 128, 10), RgbHex(0xFAFAFA));

  gauge.SetMax(3);
  gauge.SetPosition(1);
  PaintToBitmap(gauge);
  EXPECT_EQ(gauge.Text(), L"33");
  gauge.SetPosition(150);
  EXPECT_EQ(gauge.Position(), 3);
}

TEST(KitGauge, MarqueeStartsAtTwelveAfterItsFirstTick) {
  auto form = MakeForm(300, 200);
  TKyGauge& gauge = form->Own<TKyGauge>();
  gauge.SetLookAndFeel({.Width = 10});
  gauge.SetGaugeMode(gmMarquee);
  EXPECT_TRUE(gauge.MarqueeRunning());
  TBitmap before = PaintToBitmap(gauge);
  EXPECT_EQ(RingPixel(before, 285, 128, 10), RgbHex(0xFAFAFA)) << "nothing before the first tick";
  gauge.MarqueeTick();
  TBitmap first = PaintToBitmap(gauge);
  EXPECT_EQ(RingPixel(first, 285, 128, 10), RgbHex(0x02A5D6));
  EXPECT_EQ(RingPixel(first, 315, 128, 10), RgbHex(0xFAFAFA));
  gauge.SetGaugeMode(gmProgress);
  EXPECT_FALSE(gauge.MarqueeRunning());
}

// The segment's outline closes it: besides the arc, its two radii cross the ring at the
// segment's ends (12 o'clock and 1 o'clock at step 1).
TEST(KitGauge, TheMarqueeSegmentsOutlineHasItsTwoRadialEdges) {
  auto form = MakeForm(300, 200);
  TKyGauge& gauge = form->Own<TKyGauge>();
  gauge.SetLookAndFeel({.Width = 10});
  gauge.SetGaugeMode(gmMarquee);
  gauge.MarqueeTick();
  const TBitmap painted = PaintToBitmap(gauge);
  const TColor outline = RgbHex(0x0183B4);
  // The pen's pixel may fall either side of the exact line.
  auto outlineNear = [&](double angle) {
    const double a = angle * 3.14159265358979 / 180.0;
    const int cx = int(std::lround(64 + 54 * std::cos(a)));
    const int cy = int(std::lround(64 + 54 * std::sin(a)));
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (PixelColor(painted, cx + dx, cy + dy) == outline) return true;
    return false;
  };
  EXPECT_TRUE(outlineNear(270)) << "the edge at 12 o'clock";
  EXPECT_TRUE(outlineNear(300)) << "the edge at 1 o'clock";
  EXPECT_FALSE(outlineNear(285)) << "inside the segment";
  EXPECT_EQ(RingPixel(painted, 285, 128, 10), RgbHex(0x02A5D6));
  gauge.SetGaugeMode(gmProgress);
}

// A status entry's colour paints the ring; clNone paints it white (its colour bytes) and leaves
// the picture its own colours, while a colour also recolours the picture.
TEST(KitGauge, AStatusRingInClNoneIsWhiteAndItsPictureKeepsItsColours) {
  auto form = MakeForm(300, 200);
  TKyGauge& gauge = form->Own<TKyGauge>();
  gauge.SetLookAndFeel({.Width = 10, .BackgroundColor = RgbHex(0xF0F0F0)});
  auto square = std::make_unique<TBitmap>(10, 10, pf32bit);
  square->SetAlphaFormat(afPremultiplied);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) square->Pixel32(x, y) = kit::RgbToArgb(clRed, 255);
  TPicture picture;
  picture.SetGraphic(std::move(square));
  KyGaugeClasses::TKyGaugeStatusItem& entry = gauge.Status().Add();
  entry.SetImage(picture);
  gauge.SetGaugeMode(gmStatus);
  gauge.SetStatusIndex(0);
  struct TCase {
    TColor Color;
    TColor Ring;
    TColor Picture;
  } cases[] = {{clNone, clWhite, clRed}, {clBlue, clBlue, clBlue}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Color);
    entry.SetColor(c.Color);
    const TBitmap painted = PaintToBitmap(gauge);
    for (double angle : {0.0, 90.0, 200.0, 270.0})
      EXPECT_EQ(RingPixel(painted, angle, 128, 10), c.Ring);
    EXPECT_EQ(PixelColor(painted, 64, 64), c.Picture) << "the picture in the centre";
    EXPECT_EQ(PixelColor(painted, 64, 40), RgbHex(0xF0F0F0)) << "the inner disc";
  }
}

TEST(KitJustifyLabel, WrappedLinesEndFlushAtTheRightEdge) {
  auto form = MakeForm(400, 400);
  form->SetColor(clWhite);
  TKyJustifyLabel& label = form->Own<TKyJustifyLabel>();
  label.Font().SetName(L"Open Sans");
  label.Font().SetHeight(15);
  label.Font().SetColor(clBlack);
  label.Font().SetQuality(fqNonAntialiased);
  label.SetCaption(
      L"The quick brown fox jumps over the lazy dog while the little cat watches from the "
      L"garden wall and wonders why anyone would jump at all.");
  // The height is known before the label ever paints; painting changes nothing of it.
  const int h = label.LineHeight();
  const int height = label.HeightFor(240);
  EXPECT_EQ(height % h, 0);
  EXPECT_GT(label.HeightFor(120), height) << "narrower: more lines";
  label.SetBounds(10, 10, 240, height);
  form->Show();
  TBitmap bitmap(form->ClientWidth(), form->ClientHeight(), pf32bit);
  SendMessageW(form->Handle(), WM_PRINTCLIENT, WPARAM(bitmap.Dc()), PRF_CLIENT);
  GdiFlush();
  EXPECT_EQ(label.Height(), height);
  {
    TWindowDc screen(nullptr);
    TSelectObject font(screen.Get(), label.Font().Handle());
    SIZE sample{};
    GetTextExtentPoint32W(screen.Get(), L"AZERTYUIOPQSDFGHJKLMWXCVBN", 26, &sample);
    EXPECT_EQ(h, sample.cy) << "a line is as high as the capitals";
  }
  const int lines = height / h;
  ASSERT_GE(lines, 3);
  auto rightmostInk = [&](int line) {
    int right = -1;
    for (int y = 10 + line * h; y < 10 + (line + 1) * h; ++y)
      for (int x = 10; x < 10 + 240; ++x)
        if ((PixelColor(bitmap, x, y) & 0xFF) < 0x80) right = std::max(right, x - 10);
    return right;
  };
  for (int line = 0; line < lines - 1; ++line) {
    SCOPED_TRACE(line);
    EXPECT_GE(rightmostInk(line), 240 - 4) << "a justified line reaches the right edge";
  }
  EXPECT_LT(rightmostInk(lines - 1), 200) << "the last line is left as it is";
}

TEST(KitHeader, HoverWithoutAnimationAndTheRippleFade) {
  auto form = MakeForm(300, 200);
  TKyHeader& header = form->Own<TKyHeader>();
  header.SetBounds(0, 0, 200, 30);
  TBitmap rest = PaintToBitmap(header);
  EXPECT_EQ(PixelColor(rest, 150, 3), RgbHex(0xFFFFFF));
  header.Perform(WM_MOUSEMOVE, 0, MAKELPARAM(50, 10));
  EXPECT_EQ(header.HoverAlpha(), 255);
  TBitmap hover = PaintToBitmap(header);
  EXPECT_EQ(PixelColor(hover, 150, 3), RgbHex(0xF8F8F8));
  header.Perform(WM_MOUSELEAVE);
  EXPECT_EQ(header.HoverAlpha(), 0);

  header.SetBehavior({.Expandable = false, .Animate = true});
  header.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 15));
  EXPECT_EQ(header.ClickRadius(), 1);
  EXPECT_TRUE(header.RippleRunning());
  int ticks = 0;
  while (header.RippleRunning() && ticks < 100) {
    header.ClickAnimationTick();
    ++ticks;
  }
  EXPECT_EQ(ticks, 40);
  EXPECT_EQ(header.ClickRadius(), 401);
}

// The look's defaults are the kit's palette; a whole look handed over is what the next paint
// shows, the glyph tinted with its colour and with its hover colour under the mouse.
TEST(KitHeader, DefaultsAndALookTakenWhole) {
  auto form = MakeForm(300, 200);
  TKyHeader& header = form->Own<TKyHeader>();
  header.SetBounds(0, 0, 200, 30);
  KyHeader::TKyLookAndFeel look = header.LookAndFeel();
  EXPECT_EQ(look.Background.Normal, HeaderNormalColor);
  EXPECT_EQ(look.Background.Hover, HeaderHoverColor);
  EXPECT_EQ(look.Background.Active, HeaderActiveColor);
  for (TColor c : {look.FontColor.Normal, look.FontColor.Hover, look.FontColor.Active})
    EXPECT_EQ(c, DefaultFontColor);
  EXPECT_EQ(look.Glyph.Color, GlyphNormalColor);
  EXPECT_EQ(look.Glyph.Hover, GlyphHoverColor);
  EXPECT_EQ(look.Glyph.Active, GlyphActiveColor);
  EXPECT_EQ(look.Glyph.Disabled, clBlack);
  EXPECT_FALSE(look.Glyph.Visible);
  EXPECT_FALSE(header.Behavior().Expandable);
  EXPECT_FALSE(header.Behavior().Animate);

  auto square = std::make_unique<TBitmap>(10, 10, pf32bit);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) square->Pixel32(x, y) = 0xFF000000u;
  look.Glyph.Glyph.SetGraphic(std::move(square));
  look.Glyph.Color = RgbHex(0x102030);
  look.Glyph.Hover = RgbHex(0x405060);
  look.Background = {RgbHex(0x0A0B0C), RgbHex(0x1A1B1C), RgbHex(0x2A2B2C)};
  look.GlyphLeftMargin = 4;
  header.SetLookAndFeel(look);
  EXPECT_EQ(header.LookAndFeel(), look);
  TBitmap rest = PaintToBitmap(header);
  EXPECT_EQ(PixelColor(rest, 150, 3), RgbHex(0x0A0B0C));
  EXPECT_EQ(PixelColor(rest, 9, 15), RgbHex(0x102030)) << "the glyph at (4, 10), tinted";
  header.Perform(WM_MOUSEMOVE, 0, MAKELPARAM(50, 10));
  TBitmap hover = PaintToBitmap(header);
  EXPECT_EQ(PixelColor(hover, 150, 3), RgbHex(0x1A1B1C));
  EXPECT_EQ(PixelColor(hover, 9, 15), RgbHex(0x405060));
  header.Perform(WM_MOUSELEAVE);
}

TEST(KitHeader, ExpandableHeaderCollapsesItsChild) {
  auto form = MakeForm(300, 300);
  TKyHeader& header = form->Own<TKyHeader>();
  TPanel& child = form->Own<TPanel>();
  child.SetBounds(0, 40, 200, 120);
  header.SetChild(&child);
  header.SetBehavior({.Expandable = true, .Animate = false});
  header.SetExpanded(true);
  std::vector<int> seen;
  header.OnCollapse = [&] { seen.push_back(child.Height()); };
  header.OnExpand = [&] { seen.push_back(child.Height()); };
  header.SetExpanded(false);
  EXPECT_EQ(child.Height(), 0);
  header.SetExpanded(true);
  EXPECT_EQ(child.Height(), 120);
  EXPECT_EQ(seen, (std::vector<int>{120, 0})) << "the events fire before the child changes";
}

}  // namespace
