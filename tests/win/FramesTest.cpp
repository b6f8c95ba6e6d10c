// The home, Windows-version and about views built in a plain form with a stand-in main window,
// painted into memory at the main window's smallest client and at a maximised one, in both
// colour schemes, and checked at the points their design fixes. Each picture is also saved as
// build/win/views/<view>-<scheme>-<width>x<height>.png for a person to look at.
#include <gtest/gtest.h>
#include <wincodec.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ProgramFonts.h"
#include "SavePng.h"
#include "UiTestFiles.h"
#include "UiTestSupport.h"
#include "ViewTestSupport.h"
#include "kit/KyCheckBox.h"
#include "kit/KySettings.h"
#include "platform/memory/MemoryRegistry.h"
#include "platform/win32/ComOwners.h"
#include "shell/UntColors.h"
#include "shell/UntFontManagerObject.h"
#include "shell/UntFrameAbout.h"
#include "shell/UntFrameHome.h"
#include "shell/UntFrameWin10.h"
#include "shell/ViewParts.h"
#include "shell/model/Links.h"

namespace {

constexpr TColor Caption = RgbHex(0x055D8D);

// The main window's core at its smallest, and maximised on the test display's 1280 x 1024
// screen (below the 41-px caption bar), so that all of it is on screen.
struct TClientSize {
  int Width, Height;
};
constexpr TClientSize Sizes[] = {{590, 460}, {1280, 983}};

// What the control and its windowed children show, each clipped to its parent's client.
void PaintTree(TWinControl& control, HDC target, int x, int y) {
  // The frame (a scroll bar) as the screen shows it, since Wine prints no frame; then the
  // client, printed, over it.
  TBitmap own(control.Width(), control.Height(), pf32bit);
  {
    const TWindowDc window(control.Handle(), TWindowDc::WholeWindow);
    BitBlt(own.Dc(), 0, 0, own.Width(), own.Height(), window.Get(), 0, 0, SRCCOPY);
  }
  SendMessageW(control.Handle(), WM_PRINTCLIENT, WPARAM(own.Dc()), PRF_CLIENT);
  GdiFlush();
  BitBlt(target, x, y, own.Width(), own.Height(), own.Dc(), 0, 0, SRCCOPY);
  for (TControl* child : control.Controls()) {
    if (!child->IsWindowed() || !child->Visible()) continue;
    TSavedDc saved(target);
    IntersectClipRect(target, x, y, x + control.ClientWidth(), y + control.ClientHeight());
    PaintTree(static_cast<TWinControl&>(*child), target, x + child->Left(), y + child->Top());
  }
}

// Handles every message already waiting (paints included), then returns.
void PumpPending() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

TBitmap Capture(TWinControl& view) {
  TBitmap bitmap(view.Width(), view.Height(), pf32bit);
  PaintTree(view, bitmap.Dc(), 0, 0);
  GdiFlush();
  return bitmap;
}

// A pixel's colour; a point outside the picture reads as clNone, so a misplaced control fails
// the comparison instead of the test program.
TColor At(const TBitmap& bitmap, int x, int y) {
  if (x < 0 || y < 0 || x >= bitmap.Width() || y >= bitmap.Height()) return clNone;
  return PixelColor(bitmap, x, y);
}

// Near white: the text's strokes, which Wine smooths in grey.
bool Light(TColor colour) {
  return colour != clNone && (colour & 0xFF) > 0xB0 && ((colour >> 8) & 0xFF) > 0xB0 &&
         ((colour >> 16) & 0xFF) > 0xB0;
}

std::wstring PictureName(const wchar_t* view, bool highContrast, const TClientSize& size) {
  return std::wstring(view) + (highContrast ? L"-high-contrast-" : L"-normal-") +
         std::to_wstring(size.Width) + L"x" + std::to_wstring(size.Height) + L".png";
}

// Where the control's top-left lies in the view.
TPoint InView(const TControl& control, const TWinControl& view) {
  TPoint p{control.Left(), control.Top()};
  for (const TWinControl* parent = control.Parent(); parent && parent != &view;
       parent = parent->Parent()) {
    p.X += parent->Left();
    p.Y += parent->Top();
  }
  return p;
}

void ExpectCentred(const TControl& control, int room, const char* what) {
  EXPECT_LE(std::abs(control.Left() - (room - control.Left() - control.Width())), 1)
      << what << " at " << control.Left() << " width " << control.Width() << " in " << room;
}

// The legend's squares: each filled with its state's colour of the scheme, framed in its border.
void ExpectLegendColours(const TBitmap& bitmap, const TViewLegend& legend,
                         const TWinControl& view) {
  const TShape* squares[] = {&legend.legendUnpatched, &legend.legendOptional,
                             &legend.legendPatched};
  const TColor fills[] = {UnpatchedColor, OptionalColor, PatchedColor};
  const TColor borders[] = {UnpatchedBorderColor, OptionalBorderColor, PatchedBorderColor};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TPoint at = InView(*squares[i], view);
    EXPECT_EQ(At(bitmap, at.X + 8, at.Y + 8), fills[i]);
    EXPECT_EQ(At(bitmap, at.X + 8, at.Y), borders[i]);
    EXPECT_EQ(At(bitmap, at.X, at.Y + 8), borders[i]);
  }
}

// A left click in the middle of the control (or at the point), with the pointer there: the kit's
// buttons count a release as a click only when the pointer is still over them.
void Click(TWinControl& control, TPoint at) {
  const TPoint screen = control.ClientToScreen(at);
  SetCursorPos(screen.X, screen.Y);
  control.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.X, at.Y));
  control.Perform(WM_LBUTTONUP, 0, MAKELPARAM(at.X, at.Y));
}
void Click(TWinControl& control) { Click(control, {control.Width() / 2, control.Height() / 2}); }

class ViewsTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    RegisterProgramFonts();
    LoadColors(GetParam());
  }
  void TearDown() override { LoadColors(false); }

  // A form of the core's size holding the view, shown, the view told it is shown.
  template <typename TView>
  TView& Build(const TClientSize& size) {
    FForm = MakeForm(size.Width, size.Height);
    TView& view = FForm->Own<TView>(FHost);
    FForm->Show();
    view.OnShow();
    PumpPending();
    return view;
  }

  TFakeHost FHost;
  std::unique_ptr<TForm> FForm;
};

TEST_P(ViewsTest, HomeKeepsLogoCardAndLegendCentredAndTheRatingFlushRight) {
  for (const TClientSize& size : Sizes) {
    SCOPED_TRACE(size.Width);
    TFrameHome& view = Build<TFrameHome>(size);
    TBitmap bitmap = Capture(view);
    SavePng(bitmap, PictureName(L"home", GetParam(), size));

    ASSERT_EQ(view.Width(), size.Width);
    ExpectCentred(view.btnSMK, size.Width, "logo");
    ExpectCentred(view.pForm, size.Width, "card");
    ExpectCentred(view.Legend.pLegend, view.pForm.Width(), "legend in the card");
    EXPECT_GT(view.p1.Height(), 3 * 15) << "the text took the height of its lines";
    EXPECT_EQ(view.Legend.pLegend.Top(), view.p1.Top() + view.p1.Height());

    // The logo badge's 2-px ring at its top, the card's 4-px border on all sides.
    const TPoint logo = InView(view.btnSMK, view);
    EXPECT_EQ(At(bitmap, logo.X + 45, logo.Y + 1), RgbHex(0xEAEAEA));
    const TPoint card = InView(view.pForm, view);
    const int w = view.pForm.Width(), h = view.pForm.Height();
    for (auto [x, y] : {std::pair{w / 2, 1}, {w / 2, h - 2}, {1, h / 2}, {w - 2, h / 2}}) {
      EXPECT_EQ(At(bitmap, card.X + x, card.Y + y), RgbHex(0xEEEEEE)) << x << "," << y;
    }
    EXPECT_EQ(At(bitmap, card.X + 8, card.Y + h / 2), clWhite) << "inside the border";
    ExpectLegendColours(bitmap, view.Legend, view);
    EXPECT_EQ(At(bitmap, card.X + w / 2, card.Y + view.Legend.pLegend.Top() + 3), Caption)
        << "the legend's bar";

    // The rating bar: the caption blue, the stars at the left, the text ending 8 px from the right.
    const int barTop = size.Height - 24;
    EXPECT_EQ(view.pBottom.Top(), barTop);
    EXPECT_EQ(At(bitmap, 100, barTop + 2), Caption);
    EXPECT_EQ(view.labelRate.Left() + view.labelRate.Width(), size.Width - 8);
    int inkRight = -1;
    for (int x = 0; x < size.Width; ++x)
      for (int y = barTop; y < size.Height; ++y)
        if (Light(At(bitmap, x, y))) inkRight = x;
    // The auto-sized label keeps 5 px after its text, and the full stop its side bearing.
    EXPECT_GE(inkRight, size.Width - 8 - 12) << "the text reaches the right end";
    EXPECT_LT(inkRight, size.Width - 8);
    EXPECT_EQ(view.ImgStars.Left(), 8);
    EXPECT_EQ(view.ImgStars.Top(), 5);
  }
}

TEST_P(ViewsTest, ResizingTheHomeViewKeepsItCentredAndTheRatingFlushRight) {
  TFrameHome& view = Build<TFrameHome>(Sizes[0]);
  for (const TClientSize& size : {Sizes[1], TClientSize{777, 600}, Sizes[0]}) {
    SCOPED_TRACE(size.Width);
    FForm->SetBounds(0, 0, size.Width, size.Height);
    ASSERT_EQ(view.Width(), size.Width) << "the view fills the form";
    ExpectCentred(view.btnSMK, size.Width, "logo");
    ExpectCentred(view.pForm, size.Width, "card");
    EXPECT_EQ(view.labelRate.Left() + view.labelRate.Width(), size.Width - 8);
    EXPECT_EQ(view.pBottom.Top(), size.Height - 24);
  }
}

// While the project has no address of its own, its links are no links: an arrow over them and
// nothing opened by a click, rather than a door to an address that does not resolve.
TEST_P(ViewsTest, HomeLogoAndRatingAreNoLinksWhileTheProjectHasNoAddress) {
  ASSERT_TRUE(Links::ProjectHome.empty());
  TFrameHome& view = Build<TFrameHome>(Sizes[0]);
  std::vector<std::wstring> opened;
  view.OpenLink = [&](const std::wstring& address) { opened.push_back(address); };
  Click(view.btnTweak);
  EXPECT_EQ(FHost.Browsed, std::vector<TMainView>{mvProbes});
  EXPECT_EQ(view.btnTweak.Cursor(), crHandPoint) << "the way to the probes stays a button";
  Click(view.btnSMK);
  Click(view.labelRate);
  Click(view.pBottom, {view.ImgStars.Left() + 10, view.ImgStars.Top() + 7});
  EXPECT_EQ(opened, std::vector<std::wstring>{});
  for (const TControl* control :
       {static_cast<const TControl*>(&view.btnSMK), static_cast<const TControl*>(&view.labelRate),
        static_cast<const TControl*>(&view.ImgStars)}) {
    EXPECT_EQ(control->Cursor(), crDefault);
  }
}

TEST_P(ViewsTest, Win10TokensInACentredGridKeepTheirColoursInBothSchemes) {
  for (const TClientSize& size : Sizes) {
    SCOPED_TRACE(size.Width);
    TFrameWin10& view = Build<TFrameWin10>(size);
    TBitmap bitmap = Capture(view);
    SavePng(bitmap, PictureName(L"windows-version", GetParam(), size));

    ExpectCentred(view.ImgLogo, size.Width, "logo");
    ExpectCentred(view.pForm, size.Width, "warning");
    EXPECT_EQ(view.pForm.Height(), view.p1.Height() + 32);
    EXPECT_GT(view.p1.Height(), 2 * 15);
    const TKyHeader* tokens[] = {&view.tokenWinXP, &view.tokenWinVista, &view.tokenWin7,
                                 &view.tokenWin8};
    const TColor colours[] = {RgbHex(0xF8D7DA), RgbHex(0xF8D7DA), RgbHex(0xFFF3CD),
                              RgbHex(0xD4EDDA)};
    EXPECT_LE(std::abs(view.tokenWinXP.Left() - (size.Width - view.tokenWin8.Left() - 174)), 1);
    EXPECT_EQ(view.tokenWinVista.Top(), view.tokenWinXP.Top());
    EXPECT_EQ(view.tokenWin7.Left(), view.tokenWinXP.Left());
    EXPECT_EQ(view.tokenWin8.Top(), view.tokenWin7.Top());
    EXPECT_GT(view.tokenWin7.Top(), view.tokenWinXP.Top());
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(At(bitmap, tokens[i]->Left() + 170, tokens[i]->Top() + 2), colours[i]);
    }
    ExpectLegendColours(bitmap, view.Legend, view);
    // The warning card: its border and its own rose inside.
    const int cardX = view.pForm.Left(), cardY = view.pForm.Top();
    EXPECT_EQ(At(bitmap, cardX + view.pForm.Width() / 2, cardY + 1), RgbHex(0xF5C6CB));
    EXPECT_EQ(At(bitmap, cardX + 8, cardY + view.pForm.Height() / 2), RgbHex(0xF8D7DA));
    // The bar: "Continue Anyway" 8 px from the right, the check box from the left.
    EXPECT_TRUE(view.pBottom.Visible());
    EXPECT_EQ(view.btnContinue.Left() + view.btnContinue.Width(), size.Width - 8);
    EXPECT_EQ(view.cWin10.Left(), 8);
    EXPECT_EQ(view.pBottom.Top(), size.Height - 49);
    const int barMiddle = view.pBottom.Top() + view.btnContinue.Top() + 17;
    EXPECT_EQ(At(bitmap, size.Width - 12, barMiddle), RgbHex(0xFAFAFA)) << "the button";
  }
}

TEST_P(ViewsTest, Win10CheckBoxWritesTheSettingAndContinueGoesHome) {
  TFrameWin10& view = Build<TFrameWin10>(Sizes[0]);
  const std::wstring key = L"SOFTWARE\\Corvane\\Stillmark";
  auto stored = [&] {
    return FHost.Registry.GetDword(TRegistryRoot::CurrentUser, key, TRegView::Reg64,
                                   L"Windows10Nag");
  };
  EXPECT_FALSE(view.cWin10.Checked()) << "never taken from the setting";
  EXPECT_FALSE(stored().has_value());
  view.cWin10.SimulateClick();
  EXPECT_TRUE(view.cWin10.Checked());
  EXPECT_EQ(stored(), 1u);
  view.cWin10.SimulateClick();
  EXPECT_EQ(stored(), 0u);

  EXPECT_TRUE(FHost.NotSaved.empty());

  // A refused write leaves the box as the setting is, nothing escapes the click, and the window
  // is told why.
  FHost.Registry.FailWrite(TRegistryRoot::CurrentUser, key, TRegView::Reg64);
  view.cWin10.SimulateClick();
  EXPECT_FALSE(view.cWin10.Checked());
  EXPECT_EQ(stored(), 0u);
  ASSERT_EQ(FHost.NotSaved.size(), 1u);
  EXPECT_NE(FHost.NotSaved[0].find("Windows10Nag"), std::string::npos) << FHost.NotSaved[0];
  FHost.Registry.ClearFaults();

  std::vector<std::wstring> opened;
  view.OpenLink = [&](const std::wstring& address) { opened.push_back(address); };
  Click(view.lHowToUpgrade);
  EXPECT_EQ(opened,
            std::vector<std::wstring>{L"https://www.microsoft.com/software-download/windows11"})
      << "Microsoft's own download page";
  EXPECT_EQ(view.lHowToUpgrade.Cursor(), crHandPoint);

  Click(view.btnContinue);
  EXPECT_EQ(FHost.Browsed, std::vector<TMainView>{mvHome});
}

TEST_P(ViewsTest, Win10BeforeVistaHasNoBottomBar) {
  FForm = MakeForm(Sizes[0].Width, Sizes[0].Height);
  TFrameWin10& view = FForm->Own<TFrameWin10>(FHost);
  view.IsVistaOrGreater = [] { return false; };
  FForm->Show();
  view.OnShow();
  TBitmap bitmap = Capture(view);
  SavePng(bitmap, PictureName(L"windows-version-xp", GetParam(), Sizes[0]));
  EXPECT_FALSE(view.pBottom.Visible());
  EXPECT_FALSE(view.shapeBottom.Visible());
  for (int y = Sizes[0].Height - 51; y < Sizes[0].Height; ++y) {
    EXPECT_EQ(At(bitmap, Sizes[0].Width - 12, y), clWhite) << y;
    EXPECT_EQ(At(bitmap, 20, y), clWhite) << y;
  }
}

TEST_P(ViewsTest, AboutRowSitsCentredAboveTheSeparatorAndTheTextScrollsByLines) {
  for (const TClientSize& size : Sizes) {
    SCOPED_TRACE(size.Width);
    TFrameAbout& view = Build<TFrameAbout>(size);
    TBitmap bitmap = Capture(view);
    SavePng(bitmap, PictureName(L"about", GetParam(), size));

    const int formWidth = size.Width - 32;
    EXPECT_EQ(view.pForm.BoundsRect(), TRect::Bounds(16, 16, formWidth, size.Height - 32));
    ExpectCentred(view.sSep, formWidth, "separator");
    EXPECT_EQ(view.sSep.Width(), formWidth * 7 / 10);
    const int rowLeft = view.btnLinkedin.Left();
    const int rowRight = view.btnCorvaneLinkedin.Left() + view.btnCorvaneLinkedin.Width();
    EXPECT_LE(std::abs(rowLeft - (formWidth - rowRight)), 1);
    EXPECT_EQ(At(bitmap, 16 + formWidth / 2, 16 + view.sSep.Top() + 1), RgbHex(0xF7F8F8));
    EXPECT_EQ(At(bitmap, 17, size.Height / 2), RgbHex(0xF7F8F8)) << "the card's border";
    const TPoint portrait = InView(view.ImgPortrait, view);
    const TPoint maker = InView(view.btnCorvane, view);
    EXPECT_EQ(At(bitmap, maker.X + 45, maker.Y + 1), RgbHex(0xEAEAEA)) << "the maker's ring";
    EXPECT_EQ(portrait.Y, maker.Y);

    // One line of text per scroll line, and back; nothing moves when the text fits its box.
    const int line = view.sb.LineSize();
    EXPECT_GE(line, 15);
    EXPECT_LE(line, 22);
    if (view.sb.Range() <= view.sb.ClientHeight()) {
      view.sb.Perform(WM_VSCROLL, SB_LINEDOWN);
      EXPECT_EQ(view.sb.Position(), 0);
      EXPECT_EQ(view.p1.Top(), 0);
      continue;
    }
    // A text that overflows by less than a line scrolls as far as it overflows.
    const int overflow = view.sb.Range() - view.sb.ClientHeight();
    view.sb.Perform(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(view.sb.Position(), std::min(line, overflow));
    EXPECT_EQ(view.p1.Top(), -view.sb.Position());
    view.sb.Perform(WM_VSCROLL, SB_LINEDOWN);
    view.sb.Perform(WM_VSCROLL, SB_LINEUP);
    EXPECT_EQ(view.sb.Position(), std::max(0, std::min(2 * line, overflow) - line));

    // Laying out again while scrolled keeps the text where the scroll box has it.
    view.UpdateLayout();
    EXPECT_EQ(view.p1.Top(), -view.sb.Position());
    view.sb.Perform(WM_VSCROLL, SB_LINEUP);
    EXPECT_EQ(view.sb.Position(), 0);
    EXPECT_EQ(view.p1.Top(), 0);
  }
}

TEST_P(ViewsTest, AboutLeavesTheWheelToTheMainWindow) {
  TFrameAbout& view = Build<TFrameAbout>(Sizes[0]);
  std::vector<int> wheel;
  FForm->OnMouseWheel = [&](TShiftState, int delta, TPoint, bool&) { wheel.push_back(delta); };
  view.sb.Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), MAKELPARAM(300, 300));
  EXPECT_EQ(view.sb.Position(), 0) << "the box scrolled its own lines";
  EXPECT_EQ(wheel, std::vector<int>{-WHEEL_DELTA}) << "the notch reached the window";
}

TEST_P(ViewsTest, AboutBadgesAreNoLinksWhileTheProjectHasNoAddress) {
  ASSERT_TRUE(Links::ProjectHome.empty());
  TFrameAbout& view = Build<TFrameAbout>(Sizes[0]);
  std::vector<std::wstring> opened;
  view.OpenLink = [&](const std::wstring& address) { opened.push_back(address); };
  for (TKyButton2* button : {&view.btnCorvane, &view.btnTwitter, &view.btnLinkedin,
                             &view.btnCorvaneFacebook, &view.btnCorvaneLinkedin}) {
    Click(*button);
    EXPECT_EQ(button->Cursor(), crDefault);
  }
  Click(view.pForm, {view.ImgPortrait.Left() + 45, view.ImgPortrait.Top() + 45});
  EXPECT_EQ(view.ImgPortrait.Cursor(), crDefault);
  EXPECT_EQ(opened, std::vector<std::wstring>{});
}

TEST(ViewLegend, ALineTooLongForTheWidthTakesASmallerStepAndItsOwnSizeBackWhenThereIsRoom) {
  RegisterProgramFonts();
  std::unique_ptr<TForm> form = MakeForm(600, 200);
  const std::wstring longLine(L"Optional items, recommended to patch only if you need to.");
  TViewLegend legend(*form, {L"Unpatched", longLine, L"Patched"});
  const int full = legend.Label2.Font().Height();
  auto fitAt = [&](int width) {
    legend.pLegend.SetWidth(width);
    legend.FitLines();
    return legend.Label2.Font().Height();
  };
  EXPECT_EQ(fitAt(560), full);
  const int room = legend.Label2.Left() + ScreenTextWidth(legend.Label2.Font(), longLine);
  EXPECT_LT(fitAt(room - 20), full) << "narrowed";
  EXPECT_EQ(legend.Label1.Font().Height(), full) << "a short line keeps its size";
  EXPECT_LT(fitAt(room - 20), full) << "fitted again at the same width";
  EXPECT_EQ(fitAt(560), full) << "widened";
  legend.Label2.SetCaption(longLine + L" " + longLine);
  legend.FitLines();
  EXPECT_LT(legend.Label2.Font().Height(), full) << "a longer text at the same width";
}

INSTANTIATE_TEST_SUITE_P(Schemes, ViewsTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& scheme) {
                           return scheme.param ? "HighContrast" : "Normal";
                         });

}  // namespace
