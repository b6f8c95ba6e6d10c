// The hover label and the check box painted into memory.
#include <gtest/gtest.h>

#include <functional>

#include "UiTestFiles.h"
#include "UiTestSupport.h"
#include "kit/KyCheckBox.h"
#include "kit/KyLabel.h"

namespace {

TEST(KitLabel, AutoSizeTakesTheTextAndADisabledLabelIsGreyEvenWithHue) {
  auto form = MakeForm(300, 200);
  TKyLabel& label = form->Own<TKyLabel>();
  label.SetTransparent(false);
  label.SetCaption(L"Hello");
  auto look = label.LookAndFeel();
  look.FontNormal.SetHeight(20);
  label.SetLookAndFeel(look);
  // Sized as soon as the text or the font changes, before any paint.
  TBitmap measure(1, 1, pf32bit);
  TCanvas& canvas = measure.Canvas();
  canvas.Font = label.LookAndFeel().FontNormal;
  EXPECT_EQ(label.Width(), canvas.TextWidth(L"Hello") + 5);
  EXPECT_EQ(label.Height(), canvas.TextHeight(L"Hello") + 2);
  EXPECT_EQ(label.HeightFor(1000), label.Height());
  label.SetCaption(L"Hello again");
  EXPECT_EQ(label.Width(), canvas.TextWidth(L"Hello again") + 5);
  look.AutoSize = false;
  label.SetLookAndFeel(look);
  label.SetCaption(L"Hi");
  EXPECT_EQ(label.Width(), canvas.TextWidth(L"Hello again") + 5) << "without AutoSize";
  PaintToBitmap(label);
  EXPECT_EQ(label.Width(), canvas.TextWidth(L"Hello again") + 5) << "painting sizes nothing";
  look.AutoSize = true;
  label.SetLookAndFeel(look);
  label.SetCaption(L"Hello");

  label.SetLabelEnabled(false);
  label.SetHue(true);
  label.HueTick();
  look.FontNormal.SetQuality(fqNonAntialiased);
  label.SetLookAndFeel(look);
  TBitmap grey = PaintToBitmap(label);
  bool sawDisabled = false;
  for (int y = 0; y < grey.Height(); ++y)
    for (int x = 0; x < grey.Width(); ++x) {
      const TColor c = PixelColor(grey, x, y);
      if (c == RgbHex(0x979797)) sawDisabled = true;
      EXPECT_TRUE(c == clWhite || c == RgbHex(0x979797)) << x << "," << y;
    }
  EXPECT_TRUE(sawDisabled);
  label.SetHue(false);
}

TEST(KitLabel, HoverFontOnlyWithHoverSupport) {
  auto form = MakeForm(300, 200);
  TKyLabel& label = form->Own<TKyLabel>();
  auto look = label.LookAndFeel();
  look.FontHover.SetHeight(30);
  label.SetLookAndFeel(look);
  label.OnMouseEnter();
  EXPECT_TRUE(label.Hovered());
  const int normalHeight = label.Height();
  look.HoverSupport = true;
  label.SetLookAndFeel(look);
  EXPECT_GT(label.Height(), normalHeight);
  label.OnMouseLeave();
  EXPECT_FALSE(label.Hovered());
}

TPicture Square(TColor color, int size = 24) {
  auto bitmap = std::make_unique<TBitmap>(size, size, pf32bit);
  const uint32_t argb =
      0xFF000000u | ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) bitmap->Pixel32(x, y) = argb;
  TPicture picture;
  picture.SetGraphic(std::move(bitmap));
  return picture;
}

TEST(KitCheckBox, PictureAndCaptionPlacesAndGreyWhenDisabled) {
  auto form = MakeForm(300, 200);
  TKyCheckBox& box = form->Own<TKyCheckBox>();
  box.SetBounds(0, 0, 160, 32);
  box.SetColor(clWhite);
  KyCheckBox::TLookAndFeel look = box.LookAndFeel();
  look.ImgUnchecked = Square(clRed);
  look.ImgChecked = Square(clBlue);
  look.ImgBorderMargin = 0;
  box.SetLookAndFeel(look);
  box.SetCaption(L"Do not display this page again.");
  TBitmap unchecked = PaintToBitmap(box);
  EXPECT_EQ(PixelColor(unchecked, 0, 4), clRed) << "picture at (0, 4)";
  EXPECT_EQ(PixelColor(unchecked, 23, 27), clRed);
  EXPECT_EQ(PixelColor(unchecked, 10, 2), clWhite);

  std::vector<std::string> events;
  box.OnClick = [&] { events.push_back("click"); };
  box.OnBeforeChange = [&] { events.push_back(box.Checked() ? "before:on" : "before:off"); };
  box.OnChange = [&] { events.push_back(box.Checked() ? "change:on" : "change:off"); };
  box.SimulateClick();
  EXPECT_EQ(events, (std::vector<std::string>{"click", "before:off", "change:on"}));
  TBitmap checked = PaintToBitmap(box);
  EXPECT_EQ(PixelColor(checked, 12, 16), clBlue);

  box.SetCheckEnabled(false);
  TBitmap disabled = PaintToBitmap(box);
  const TColor grey = PixelColor(disabled, 12, 16);
  EXPECT_EQ(grey & 0xFF, (grey >> 8) & 0xFF);
  EXPECT_EQ(grey & 0xFF, (grey >> 16) & 0xFF) << "the picture is drawn grey";
  events.clear();
  box.SimulateClick();
  EXPECT_EQ(events, (std::vector<std::string>{"click"})) << "a disabled box only clicks";
  EXPECT_EQ(box.Font().Color(), RgbHex(0xA0A0A0));
  look.DisabledCaptionColor = RgbHex(0x808080);
  box.SetLookAndFeel(look);
  EXPECT_EQ(box.Font().Color(), RgbHex(0x808080)) << "a new look reaches a disabled caption";
  box.SetCheckEnabled(true);
  EXPECT_EQ(box.Font().Color(), RgbHex(0x333333));
}

// The cursor the box shows over itself: its owner's choice while enabled, the arrow while
// disabled, and the owner's choice again once enabled, whenever the owner made it.
TEST(KitCheckBox, KeepsTheCursorItsOwnerGaveItAcrossDisableAndEnable) {
  auto form = MakeForm(300, 200);
  TKyCheckBox& box = form->Own<TKyCheckBox>();
  box.SetBounds(0, 0, 160, 32);
  auto shown = [&box] {
    SendMessageW(box.Handle(), WM_SETCURSOR, WPARAM(box.Handle()),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
  };
  auto system = [](LPCWSTR id) { return LoadCursorW(nullptr, id); };
  struct TStep {
    const char* Name;
    std::function<void()> Do;
    LPCWSTR Shown;
  } steps[] = {
      {"new", [] {}, IDC_HAND},
      {"the owner's cursor", [&] { box.SetCursor(crIBeam); }, IDC_IBEAM},
      {"disabled", [&] { box.SetCheckEnabled(false); }, IDC_ARROW},
      {"enabled again", [&] { box.SetCheckEnabled(true); }, IDC_IBEAM},
      {"disabled again", [&] { box.SetCheckEnabled(false); }, IDC_ARROW},
      {"given a cursor while disabled", [&] { box.SetCursor(crSizeAll); }, IDC_SIZEALL},
      {"enabled with it", [&] { box.SetCheckEnabled(true); }, IDC_SIZEALL},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Name);
    step.Do();
    EXPECT_EQ(shown(), system(step.Shown));
  }
}

// The animation plays its GIF to the end even when the look that held it is replaced and no one
// else keeps the GIF; then the new look's picture shows.
TEST(KitCheckBox, ALookReplacedDuringTheAnimationLeavesItItsFrames) {
  auto form = MakeForm(300, 200);
  TKyCheckBox& box = form->Own<TKyCheckBox>();
  box.SetBounds(0, 0, 160, 32);
  box.SetColor(clWhite);
  TPicture gif;
  ASSERT_TRUE(gif.LoadFromFile(BesideTestProgram(L"pictures\\patched.gif")));
  KyCheckBox::TLookAndFeel look = box.LookAndFeel();
  look.ImgUnchecked = gif;
  look.ImgChecked = gif;
  look.ImgBorderMargin = 0;
  box.SetLookAndFeel(look);
  KyCheckBox::TBehavior behavior = box.Behavior();
  behavior.GIFAnimated = true;
  box.SetBehavior(behavior);
  box.SimulateClick();
  ASSERT_TRUE(box.Animating());
  EXPECT_TRUE(box.Checked());

  look.ImgUnchecked = Square(clRed);
  look.ImgChecked = Square(clBlue);
  box.SetLookAndFeel(look);
  gif.Clear();
  const int top = 16 - 4 / 2;  // the GIF is 6 x 4, its second frame a patch at (2, 1)
  EXPECT_EQ(PixelColor(PaintToBitmap(box), 2, top + 1), RgbHex(0xC80000)) << "first frame";
  box.AnimationTick();
  box.AnimationTick();
  EXPECT_EQ(PixelColor(PaintToBitmap(box), 2, top + 1), RgbHex(0x0000C8)) << "second frame";
  box.AnimationTick();
  EXPECT_FALSE(box.Animating());
  EXPECT_EQ(PixelColor(PaintToBitmap(box), 12, 16), clBlue) << "the new look's checked picture";
}

TEST(KitCheckBox, RadioBoxesOfOneGroup) {
  auto form = MakeForm(300, 200);
  std::vector<TKyCustomCheckBox*> group;
  TKyCheckBox& a = form->Own<TKyCheckBox>();
  TKyCheckBox& b = form->Own<TKyCheckBox>();
  TKyCheckBox& c = form->Own<TKyCheckBox>();
  for (TKyCheckBox* box : {&a, &b, &c}) {
    KyCheckBox::TBehavior radio = box->Behavior();
    radio.CheckBoxType = ctRadioBox;
    box->SetBehavior(radio);
    box->SetGroup(&group);
    group.push_back(box);
  }
  b.SetChecked(true);
  a.SimulateClick();
  EXPECT_TRUE(a.Checked());
  EXPECT_FALSE(b.Checked());
  a.SimulateClick();
  EXPECT_TRUE(a.Checked()) << "a second click on the checked radio box does nothing";
  EXPECT_FALSE(c.Checked());
}

}  // namespace
