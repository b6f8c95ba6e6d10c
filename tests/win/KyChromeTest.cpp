// The button, the caption bar and the textured panel painted into memory, pixel by pixel, and
// their message handling driven by window messages.
#include <gtest/gtest.h>
#include <windows.h>

#include "UiTestSupport.h"
#include "kit/KyButton2.h"
#include "kit/KyCaptionBar2.h"
#include "kit/KyCommon.h"
#include "kit/KyPanel2.h"

namespace {

using KyCaptionBar2Classes::TKyButtonObj;

// A w x h picture of one opaque colour (a 32-bit premultiplied bitmap).
TPicture SolidPicture(int w, int h, TColor color) {
  auto bitmap = std::make_unique<TBitmap>(w, h, pf32bit);
  bitmap->SetAlphaFormat(afPremultiplied);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) bitmap->Pixel32(x, y) = kit::RgbToArgb(color, 255);
  }
  TPicture picture;
  picture.SetGraphic(std::move(bitmap));
  return picture;
}

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

void SetCloseGlyph(TKyCaptionBar2& bar, const TPicture& glyph) {
  KyCaptionBar2Classes::TKyLookAndFeel look = bar.LookAndFeel();
  look.Buttons.CloseButton.Glyph.Glyph = glyph;
  bar.SetLookAndFeel(look);
}

TEST(KyButton2, HoverColourAtFullFadeAndPressedShowsHover) {
  auto form = MakeForm(300, 100);
  auto& button = form->Own<TKyButton2>();
  button.SetBounds(10, 10, 148, 35);
  button.SetCaption(L"");
  TBitmap normal = PaintToBitmap(button);
  EXPECT_EQ(PixelColor(normal, 70, 17), RgbHex(0xFAFAFA));

  button.SetMouseState(msHover);
  for (int i = 0; i < 13; ++i) button.MouseTimerTick();
  EXPECT_EQ(button.MouseTimerAlpha(), 255);
  EXPECT_FALSE(button.MouseTimer().Enabled());
  TBitmap hover = PaintToBitmap(button);
  EXPECT_EQ(PixelColor(hover, 70, 17), RgbHex(0xF1F3F3));
  EXPECT_EQ(PixelColor(hover, 0, 0), RgbHex(0xF1F3F3));

  // Pressed: the Active colour is stored but the hover colour shows.
  KyButton2Classes::TKyLookAndFeel look = button.LookAndFeel();
  look.Background.Colors.Active = clRed;
  button.SetLookAndFeel(look);
  button.SetMouseState(msActive);
  button.MouseTimerTick();
  TBitmap pressed = PaintToBitmap(button);
  EXPECT_EQ(PixelColor(pressed, 70, 17), RgbHex(0xF1F3F3));
}

TEST(KyButton2, BordersAndCaptionLeaveTheirMarks) {
  auto form = MakeForm(300, 100);
  auto& button = form->Own<TKyButton2>();
  button.SetBounds(0, 0, 148, 35);
  button.SetCaption(L"FIX ALL");
  KyButton2Classes::TKyLookAndFeel look = button.LookAndFeel();
  look.Borders.BorderLeft = {3, {clRed, clRed}};
  button.SetLookAndFeel(look);
  TBitmap painted = PaintToBitmap(button);
  EXPECT_EQ(PixelColor(painted, 1, 17), clRed);
  EXPECT_EQ(PixelColor(painted, 3, 17), RgbHex(0xFAFAFA));
  // Some caption pixel is darker than the background, left of the middle (left-aligned).
  bool ink = false;
  for (int x = 8; x < 74 && !ink; ++x) {
    for (int y = 5; y < 30 && !ink; ++y) ink = (PixelColor(painted, x, y) & 0xFF) < 0xC0;
  }
  EXPECT_TRUE(ink);
}

TEST(KyButton2, BadgeDiscAndRing) {
  auto form = MakeForm(100, 100);
  auto& badge = form->Own<TKyButton2>();
  badge.SetBounds(0, 0, 32, 32);
  KyButton2Classes::TKyLookAndFeel look = badge.LookAndFeel();
  look.ButtonMode = bmBadge;
  look.Background.Colors.Normal = clBlue;
  look.BorderBadge.Colors.Normal = clRed;
  look.BorderBadge.Colors.Hover = clRed;
  badge.SetLookAndFeel(look);
  TBitmap painted = PaintToBitmap(badge);
  EXPECT_EQ(PixelColor(painted, 16, 16), clBlue) << "disc";
  EXPECT_EQ(PixelColor(painted, 16, 1), clRed) << "ring, 2 px wide";
  EXPECT_EQ(PixelColor(painted, 1, 16), clRed);
  EXPECT_EQ(PixelColor(painted, 0, 0), clWhite) << "outside the circle: Color";
  EXPECT_EQ(PixelColor(painted, 31, 31), clWhite);

  // A ring whose Normal colour is clNone blends to clNone: no ring at all.
  look.BorderBadge.Colors.Normal = clNone;
  badge.SetLookAndFeel(look);
  TBitmap noRing = PaintToBitmap(badge);
  EXPECT_EQ(PixelColor(noRing, 16, 1), clWhite);
  EXPECT_EQ(PixelColor(noRing, 16, 16), clBlue);
}

TEST(KyButton2, WaveGrowsAndEndsWithItsEvent) {
  auto form = MakeForm(300, 100);
  auto& button = form->Own<TKyButton2>();
  button.SetBounds(0, 0, 148, 35);
  int ended = 0;
  button.OnClickAnimationEnd = [&] { ++ended; };
  button.Perform(WM_MOUSEMOVE, 0, At(70, 17));
  button.Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(70, 17));
  EXPECT_EQ(button.MouseState(), msActive);
  EXPECT_EQ(button.WaveTimerMaxRadius(), 111);
  EXPECT_TRUE(button.WaveTimer().Enabled());
  int ticks = 0;
  while (button.WaveTimer().Enabled() && ticks < 100) {
    button.WaveTimerTick();
    ++ticks;
  }
  EXPECT_EQ(ticks, 37);
  EXPECT_EQ(ended, 1);
}

// Windows sends a double-click as press, release, double-click press, release; the button sees
// them through its own window procedure with the cursor over it.
TEST(KyButton2, ADoubleClickClicksOnceWithoutFastClickAndTwiceWithIt) {
  auto form = MakeForm(300, 100);
  auto& button = form->Own<TKyButton2>();
  button.SetBounds(10, 10, 148, 35);
  int clicks = 0, doubleClicks = 0;
  button.OnClick = [&] { ++clicks; };
  button.OnDoubleClick = [&] { ++doubleClicks; };
  struct TCase {
    bool FastClick;
    int Clicks;
    int DoubleClicks;
  } cases[] = {{false, 1, 0}, {true, 2, 1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.FastClick ? "FastClick" : "no FastClick");
    button.SetBehavior({.FastClick = c.FastClick});
    clicks = doubleClicks = 0;
    const TPoint centre = button.ClientToScreen({74, 17});
    SetCursorPos(centre.X, centre.Y);
    button.Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(74, 17));
    button.Perform(WM_LBUTTONUP, 0, At(74, 17));
    button.Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, At(74, 17));
    button.Perform(WM_LBUTTONUP, 0, At(74, 17));
    EXPECT_EQ(clicks, c.Clicks);
    EXPECT_EQ(doubleClicks, c.DoubleClicks);
    EXPECT_EQ(button.MouseState(), msHover);
  }
}

TEST(KyButton2, ZeroSizedButtonPaintsNothing) {
  auto form = MakeForm(100, 100);
  auto& button = form->Own<TKyButton2>();
  button.SetBounds(0, 0, 0, 0);
  TBitmap target(1, 1, pf32bit);
  SendMessageW(button.Handle(), WM_PRINTCLIENT, WPARAM(target.Dc()), PRF_CLIENT);
  SUCCEED();
}

// A caption bar 600 x 41 with a 10 x 10 white glyph on the close button.
struct TBarFixture {
  std::unique_ptr<TForm> Form = MakeForm(600, 300);
  TKyCaptionBar2& Bar = Form->Own<TKyCaptionBar2>();
  TBarFixture() {
    Bar.SetHeight(41);
    Bar.SetCaption(L"");
    SetCloseGlyph(Bar, SolidPicture(10, 10, clWhite));
    Form->AlignControls();
  }
};

TEST(KyCaptionBar2, CloseButtonHoverBackgroundAndCentredGlyph) {
  TBarFixture f;
  ASSERT_EQ(f.Bar.Width(), 600);
  f.Bar.Perform(WM_MOUSEMOVE, 0, At(580, 20));
  TKyButtonObj& close = f.Bar.Buttons(0);
  EXPECT_EQ(f.Bar.FocusedButton(), &close);
  EXPECT_EQ(close.State(), msHover);
  EXPECT_TRUE(close.Animating());
  while (close.Animating()) close.AnimationTick();
  EXPECT_EQ(close.AnimationAlpha(), 255);

  TBitmap painted = PaintToBitmap(f.Bar);
  EXPECT_EQ(close.Rect(), TRect::Bounds(555, 0, 45, 41));
  EXPECT_EQ(PixelColor(painted, 557, 2), RgbHex(0xE81123));
  // 555 + 45 div 2 - 5 = 572; 41 div 2 - 5 = 15.
  EXPECT_EQ(PixelColor(painted, 572, 15), clWhite);
  EXPECT_EQ(PixelColor(painted, 581, 24), clWhite);
  EXPECT_EQ(PixelColor(painted, 571, 15), RgbHex(0xE81123));
  EXPECT_EQ(PixelColor(painted, 582, 24), RgbHex(0xE81123));
  EXPECT_EQ(PixelColor(painted, 300, 20), RgbHex(0x1B2530)) << "the bar's colour";
  EXPECT_EQ(PixelColor(painted, 530, 20), RgbHex(0x1B2530)) << "maximise not hovered";

  // Leaving fades back out.
  f.Bar.Perform(WM_MOUSEMOVE, 0, At(300, 20));
  EXPECT_EQ(f.Bar.FocusedButton(), nullptr);
  EXPECT_EQ(close.State(), msNormal);
  while (close.Animating()) close.AnimationTick();
  EXPECT_EQ(close.AnimationAlpha(), 0);
}

TEST(KyCaptionBar2, ButtonSizeSettersAndLayout) {
  TBarFixture f;
  KyCaptionBar2Classes::TKyLookAndFeel look = f.Bar.LookAndFeel();
  EXPECT_EQ(look.Buttons.ButtonWidth, 45);
  f.Bar.LayoutButtons();
  EXPECT_EQ(f.Bar.Buttons(0).Rect(), TRect::Bounds(555, 0, 45, 41)) << "the designed width";
  look.Buttons.ButtonWidth = 30;
  look.Buttons.ButtonHeight = 100;
  f.Bar.SetLookAndFeel(look);
  f.Bar.LayoutButtons();
  EXPECT_EQ(f.Bar.Buttons(0).Rect(), TRect::Bounds(550, 0, 50, 41)) << "at least 50, bar high";
  EXPECT_EQ(f.Bar.ButtonsWidth(), 150);
  look.Buttons.ButtonHeight = -3;
  f.Bar.SetLookAndFeel(look);
  f.Bar.LayoutButtons();
  EXPECT_EQ(f.Bar.Buttons(0).Rect().Height(), 41);
  // An empty picture keeps the glyph.
  look.Buttons.CloseButton.Glyph.Glyph = TPicture();
  f.Bar.SetLookAndFeel(look);
  EXPECT_TRUE(f.Bar.LookAndFeel().Buttons.CloseButton.Glyph.Glyph.Assigned());
}

TEST(KyCaptionBar2, CloseButtonCallsOnCloseInsteadOfClosing) {
  TBarFixture f;
  f.Form->Show();
  int closes = 0;
  f.Bar.OnClose = [&] { ++closes; };
  f.Bar.Perform(WM_MOUSEMOVE, 0, At(580, 20));
  f.Bar.Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(580, 20));
  EXPECT_EQ(f.Bar.Buttons(0).State(), msActive);
  f.Bar.Perform(WM_LBUTTONUP, 0, At(580, 20));
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(f.Form->Visible());
  EXPECT_EQ(f.Bar.Buttons(0).State(), msHover);
  // A press followed by a release elsewhere: normal again, no action.
  f.Bar.Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(580, 20));
  f.Bar.Perform(WM_MOUSEMOVE, MK_LBUTTON, At(300, 20));
  f.Bar.Perform(WM_LBUTTONUP, 0, At(300, 20));
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(f.Bar.Buttons(0).State(), msNormal);
}

TEST(KyCaptionBar2, DoubleClickMaximisesToTheWorkAreaAndRestoresExactly) {
  TBarFixture f;
  f.Form->SetBounds(40, 50, 600, 300);
  f.Form->Show();
  f.Bar.SetMaximizeOnDblClick(false);
  f.Bar.Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, At(200, 20));
  EXPECT_FALSE(f.Bar.Maximized());
  f.Bar.SetMaximizeOnDblClick(true);
  int maximized = 0, restored = 0;
  f.Bar.OnMaximized = [&] { ++maximized; };
  f.Bar.OnRestored = [&] { ++restored; };
  f.Bar.Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, At(200, 20));
  EXPECT_TRUE(f.Bar.Maximized());
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(f.Form->BoundsRect(), (TRect{work.left, work.top, work.right, work.bottom}));
  f.Bar.Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, At(200, 20));
  EXPECT_FALSE(f.Bar.Maximized());
  EXPECT_EQ(f.Form->BoundsRect(), TRect::Bounds(40, 50, 600, 300));
  EXPECT_EQ(maximized, 1);
  EXPECT_EQ(restored, 1);
}

TEST(KyCaptionBar2, LongTitleEndsInAnEllipsisClearOfTheButtons) {
  TBarFixture f;
  f.Bar.SetCaption(std::wstring(200, L'W'));
  TBitmap painted = PaintToBitmap(f.Bar);
  // Buttons take 135 + 8 px: the title stays within 143..457.
  for (int y = 0; y < 41; ++y) {
    for (int x : {130, 140, 460, 470}) EXPECT_EQ(PixelColor(painted, x, y), RgbHex(0x1B2530));
  }
  bool ink = false;
  for (int x = 150; x < 450 && !ink; ++x) ink = PixelColor(painted, x, 20) != RgbHex(0x1B2530);
  EXPECT_TRUE(ink);
}

TEST(KyPanel2, TilesWithTheCaptionBarsOffset) {
  auto form = MakeForm(700, 500);
  auto& panel = form->Own<TKyPanel2>();
  panel.SetBounds(0, 0, 688, 498);
  TBitmap plain = PaintToBitmap(panel);
  EXPECT_EQ(PixelColor(plain, 100, 100), RgbHex(0x1B2530));

  // A 20 x 20 texture: its top 5 rows red, the rest clear.
  auto tile = std::make_unique<TBitmap>(20, 20, pf32bit);
  tile->SetAlphaFormat(afPremultiplied);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 20; ++x) tile->Pixel32(x, y) = 0xFFFF0000;
  }
  TPicture picture;
  picture.SetGraphic(std::move(tile));
  KyPanel2Classes::TKyLookAndFeel look = panel.LookAndFeel();
  look.Texture.Picture = picture;
  look.Texture.RepeatRect.Top = 41;
  panel.SetLookAndFeel(look);
  TBitmap painted = PaintToBitmap(panel);
  // Rows start at y = -41: tiles at -41, -21, -1, 19...: red rows -1..3, 19..23.
  EXPECT_EQ(PixelColor(painted, 10, 0), clRed);
  EXPECT_EQ(PixelColor(painted, 10, 3), clRed);
  EXPECT_EQ(PixelColor(painted, 10, 4), RgbHex(0x1B2530));
  EXPECT_EQ(PixelColor(painted, 10, 19), clRed);
  EXPECT_EQ(PixelColor(painted, 10, 18), RgbHex(0x1B2530));
  EXPECT_EQ(PixelColor(painted, 687, 479), clRed) << "the last row and column are covered";
}

TEST(KyChrome, NoPaintLeaksAGdiObject) {
  auto form = MakeForm(600, 200);
  auto& bar = form->Own<TKyCaptionBar2>();
  bar.SetBounds(0, 0, 600, 41);
  SetCloseGlyph(bar, SolidPicture(10, 10, clWhite));
  auto& button = form->Own<TKyButton2>();
  button.SetBounds(10, 60, 148, 35);
  button.SetCaption(L"Fix All");
  KyButton2Classes::TKyLookAndFeel bubbly = button.LookAndFeel();
  bubbly.Bubble.Visible = true;
  button.SetLookAndFeel(bubbly);
  button.SetMouseTimerAlpha(128);
  button.SetWaveTimerMaxRadius(111);
  button.SetWaveTimerMinRadius(50);
  auto& badge = form->Own<TKyButton2>();
  badge.SetBounds(200, 60, 32, 32);
  KyButton2Classes::TKyLookAndFeel ringed = badge.LookAndFeel();
  ringed.ButtonMode = bmBadge;
  ringed.BorderBadge.Colors.Normal = clRed;
  badge.SetLookAndFeel(ringed);
  auto& panel = form->Own<TKyPanel2>();
  panel.SetBounds(300, 60, 100, 100);
  KyPanel2Classes::TKyLookAndFeel textured = panel.LookAndFeel();
  textured.Texture.Picture = SolidPicture(7, 7, clSilver);
  panel.SetLookAndFeel(textured);
  form->Show();
  auto paintAll = [&] {
    bar.Repaint();
    button.Repaint();
    badge.Repaint();
    panel.Repaint();
  };
  paintAll();
  const long before = GdiObjectsInUse();
  for (int i = 0; i < 1000; ++i) paintAll();
  EXPECT_EQ(GdiObjectsInUse(), before);
}

}  // namespace
