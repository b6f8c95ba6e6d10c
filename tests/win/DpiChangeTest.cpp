// The main window moved to a monitor of another DPI while the program runs. Wine keeps one DPI
// for every monitor, so the tests send the window the system's WM_DPICHANGED themselves: the
// window takes its scale from the message, whatever GetDpiForWindow says.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <stdexcept>
#include <string>

#include "UiTestSupport.h"
#include "kit/KyCommon.h"
#include "kit/UntMenu2WrapperForm.h"
#include "kit/model/KyCaptionBarLayout.h"
#include "platform/memory/MemoryMachine.h"
#include "probes/UntRules.h"
#include "shell/UntFrameAbout.h"
#include "shell/UntFrameHome.h"
#include "shell/UntFrameProbes.h"
#include "shell/UntFrameWin10.h"
#include "shell/UntLoading.h"
#include "shell/UntMain.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace {

TRect WindowRect(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return {r.left, r.top, r.right, r.bottom};
}

// What the system sends a window whose monitor changed: the new DPI and the rectangle it
// suggests for the window.
void SendDpiChanged(TForm& form, int dpi, const TRect& suggested) {
  RECT r{suggested.Left, suggested.Top, suggested.Right, suggested.Bottom};
  SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&r));
}

// What the tests measure, by name: places, sizes (at 0, 0) and numbers (the left of an empty
// rectangle).
using TMeasures = std::map<std::string, TRect>;
TRect SizeOf(int width, int height) { return TRect::Bounds(0, 0, width, height); }
TRect SizeOf(const TPicture& picture) { return SizeOf(picture.Width(), picture.Height()); }
TRect Number(int value) { return {value, 0, value, 0}; }

int FontHeight(const TFont& font) {
  LOGFONTW logFont{};
  GetObjectW(font.Handle(), sizeof(logFont), &logFont);
  return logFont.lfHeight;
}

// The picture as made for a scale (NAME_150, NAME_200), not resampled.
TRect MadeSize(const std::wstring& name, int percent) {
  const TScaleScope designed(TDpiScale::DesignDpi);
  const std::unique_ptr<TPngImage> made =
      LoadResourcePng(percent == 100 ? name : name + L"_" + std::to_wstring(percent));
  return made ? SizeOf(made->Width(), made->Height()) : TRect{};
}

template <typename TView>
TView& ViewOf(TFrmMain& main) {
  for (TControl* control : main.pCore.Controls()) {
    if (auto* view = dynamic_cast<TView*>(control)) return *view;
  }
  throw std::logic_error("the view was not made");
}

class DpiChange : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    FSavedScale = ProgramScale();
    FPrevious = SetCurrentPlatform(&FMachine);
    CreateRules();
  }
  void TearDown() override {
    Finish();
    SetCurrentPlatform(FPrevious);
    SetProgramScale(FSavedScale);
  }

  // The main window at the program's scale with every view made and the probes view listed and
  // shown, its busy dialog made before any change. As the main form it follows the system's
  // DPI (and the busy dialog is one of the application's forms, as the program makes it);
  // otherwise it is simply a window made at the program's scale.
  TFrmMain& Start(bool asMainForm) {
    FMain = std::make_unique<TFrmMain>();
    TFrmMain& main = *FMain;
    if (asMainForm) {
      Application().SetMainForm(&main);
      main.SetBusyDialogMaker(
          [&main]() -> TFrmLoading& { return Application().CreateForm<TFrmLoading>(main); });
    } else {
      main.SetBusyDialogMaker([this, &main]() -> TFrmLoading& {
        FLoading = std::make_unique<TFrmLoading>(main);
        return *FLoading;
      });
    }
    main.DoCreate();
    main.SetChangeJournal(true, {}, {});
    CloseBoxes(main);
    main.Show();
    main.BusyDialog();
    for (const TMainView view : {mvWindows10, mvAbout, mvHome, mvProbes}) main.Browse(view);
    auto& probes = dynamic_cast<TFrameProbes&>(main.FrameProbes());
    EXPECT_TRUE(PumpUntil([&] { return !probes.Running(); }));
    PumpUntil([] { return false; }, 50);
    return main;
  }
  void Finish() {
    if (!FMain) return;
    FMain->StopWorkers();
    FMain->SetBusyDialog(nullptr);
    FMain->SetBusyDialogMaker(nullptr);
    Application().DestroyForms();
    FLoading.reset();
    FMain.reset();
  }
  // Any box the window shows closes as soon as it is up.
  static void CloseBoxes(TFrmMain& main) {
    main.KyMessageBox.OnBoxShown = [](TFrmKyMessageBox& box) {
      box.OnShow = [&box, show = box.OnShow] {
        if (show) show();
        PostMessageW(box.Handle(), WM_CLOSE, 0, 0);
      };
    };
  }

  static TMeasures Measure(TFrmMain& main) {
    TMeasures m;
    const TRect window = WindowRect(main.Handle());
    m["window size"] = SizeOf(window.Width(), window.Height());
    m["minimum size"] = SizeOf(main.MinWidth(), main.MinHeight());
    m["caption bar"] = main.NCA.BoundsRect();
    m["menu button"] = main.btnMenu.BoundsRect();
    m["close button"] = main.NCA.Buttons(kit::ceClose).Rect();
    m["maximize button"] = main.NCA.Buttons(kit::ceMaximize).Rect();
    m["minimize button"] = main.NCA.Buttons(kit::ceMinimize).Rect();
    m["caption font"] = Number(FontHeight(main.NCA.Font()));
    m["menu glyph"] = SizeOf(main.btnMenu.LookAndFeel().Glyph.Glyph);

    auto& probes = dynamic_cast<TFrameProbes&>(main.FrameProbes());
    m["probes view"] = probes.BoundsRect();
    m["tree"] = probes.Tree().BoundsRect();
    m["tree row"] = probes.Tree().GetDisplayRect(probes.Tree().Model().GetFirst());
    m["tree font"] = Number(FontHeight(probes.Tree().Font()));
    m["refresh button"] = probes.RefreshButton().BoundsRect();
    m["refresh glyph"] = SizeOf(probes.RefreshButton().LookAndFeel().Glyph.Glyph);

    auto& home = ViewOf<TFrameHome>(main);
    m["home text font"] = Number(FontHeight(home.p1.Font()));
    m["home logo"] = SizeOf(home.btnSMK.LookAndFeel().Glyph.Glyph);
    m["tweak glyph"] = SizeOf(home.btnTweak.LookAndFeel().Glyph.Glyph);
    m["rating stars"] = SizeOf(home.ImgStars.Picture());
    m["view texture"] = SizeOf(home.pCore.LookAndFeel().Texture.Picture);
    auto& about = ViewOf<TFrameAbout>(main);
    m["portrait"] = SizeOf(about.ImgPortrait.Picture());
    m["maker logo"] = SizeOf(about.btnCorvane.LookAndFeel().Glyph.Glyph);
    m["link badge glyph"] = SizeOf(about.btnTwitter.LookAndFeel().Glyph.Glyph);
    auto& windows = ViewOf<TFrameWin10>(main);
    m["windows logo"] = SizeOf(windows.ImgLogo.Picture());
    m["token glyph"] = SizeOf(windows.tokenWinXP.LookAndFeel().Glyph.Glyph);
    m["continue glyph"] = SizeOf(windows.btnContinue.LookAndFeel().Glyph.Glyph);

    // The busy dialog as it shows.
    auto& busy = dynamic_cast<TFrmLoading&>(main.BusyDialog());
    main.SetMarquee(true);
    m["busy dialog size"] = SizeOf(busy.Width(), busy.Height());
    m["busy gauge"] = busy.MarqueeGauge.BoundsRect();
    m["busy gauge picture"] = SizeOf(busy.MarqueeGauge.Status()[0].Image());
    m["busy close glyph"] = SizeOf(busy.btnClose.LookAndFeel().Glyph.Glyph);
    main.SetMarquee(false);

    if (TMaterialShadowForm* shadow = main.KyShadow.Shadow()) {
      const TRect around = WindowRect(shadow->Handle());
      m["shadow around the window"] = {window.Left - around.Left, window.Top - around.Top,
                                       around.Right - window.Right, around.Bottom - window.Bottom};
      m["shadow depth"] = Number(shadow->ShadowSize());
      m["shadow minimum size"] = SizeOf(shadow->MinWidth(), shadow->MinHeight());
      const TBitmap& scene = shadow->Scene();
      m["shadow picture"] = SizeOf(scene.Width(), scene.Height());
      // The ramp down the middle of the top edge, as drawn.
      int ramp = 0;
      for (int y = 0; y < shadow->ShadowSize() && y < scene.Height(); ++y) {
        ramp = ramp * 31 + int(scene.Pixel32(scene.Width() / 2, y) >> 24);
      }
      m["shadow ramp"] = Number(ramp);
    }
    return m;
  }

  // The action menu, opened now under the menu button.
  static void MeasureMenu(TFrmMain& main, TMeasures& m) {
    main.btnMenuClick();
    TKyMenu2& menu = main.popActions.Menu();
    ASSERT_NE(menu.MenuWrapper(), nullptr);
    const TRect window = WindowRect(menu.MenuWrapper()->Handle());
    m["menu size"] = SizeOf(window.Width(), window.Height());
    m["menu first row"] = menu.Items()[0]->Rect();
    m["menu check mark"] = SizeOf(main.popActions.LookAndFeel().Glyph.Checked());
    menu.Close();
  }

  // A message box, opened now.
  static void MeasureMessageBox(TFrmMain& main, TMeasures& m) {
    main.KyMessageBox.OnBoxShown = [&m](TFrmKyMessageBox& box) {
      box.OnShow = [&m, &box, show = box.OnShow] {
        if (show) show();
        m["message box size"] = SizeOf(box.Width(), box.Height());
        m["message box caption bar"] = box.NCA.BoundsRect();
        m["message box icon"] = SizeOf(box.ImgIcon.Picture());
        PostMessageW(box.Handle(), WM_CLOSE, 0, 0);
      };
    };
    main.KyMessageBox.Information(L"Restore point", L"A restore point was made.", &main);
    CloseBoxes(main);
  }

  TMemoryMachine FMachine;
  IPlatform* FPrevious = nullptr;
  TDpiScale FSavedScale;
  std::unique_ptr<TFrmMain> FMain;
  std::unique_ptr<TFrmLoading> FLoading;
};

TEST_F(DpiChange, TheMainWindowIsLaidOutAtTheNewScaleAndBackExactly) {
  for (const int dpi : {144, 192}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    TFrmMain& main = Start(true);
    const TRect before = WindowRect(main.Handle());
    const TMeasures at96 = Measure(main);
    ASSERT_EQ(at96.at("window size"), SizeOf(590, 501));

    const TDpiScale s(dpi);
    const TRect suggested =
        TRect::Bounds(before.Left + 7, before.Top + 5, s.Scale(590), s.Scale(501));
    SendDpiChanged(main, dpi, suggested);
    EXPECT_EQ(ProgramScale(), s);
    EXPECT_EQ(WindowRect(main.Handle()), suggested) << "the window takes the suggested rectangle";
    const TMeasures scaled = Measure(main);

    // Each at the place and size the scale gives its designed 96-dpi numbers; the caption
    // bar's buttons are scaled from its right edge, so they touch and end at the window's edge.
    const int width = s.Scale(590), bar = s.Scale(41);
    const int percent = PictureScaleFor(dpi);
    struct TExpected {
      const char* Name;
      TRect Value;
    };
    for (const TExpected& expected : {
             TExpected{"minimum size", SizeOf(width, s.Scale(501))},
             TExpected{"caption bar", {0, 0, width, bar}},
             TExpected{"menu button", {0, 0, s.Scale(64), bar}},
             TExpected{"close button", {width - s.Scale(45), 0, width, bar}},
             TExpected{"maximize button", {width - s.Scale(90), 0, width - s.Scale(45), bar}},
             TExpected{"minimize button", {width - s.Scale(135), 0, width - s.Scale(90), bar}},
             TExpected{"probes view", {0, bar, width, s.Scale(501)}},
             TExpected{"caption font", Number(s.FontHeight(-14))},
             TExpected{"home text font", Number(s.FontHeight(-13))},
             // The pictures as made for the scale, not the 96-dpi ones stretched.
             TExpected{"menu glyph", MadeSize(L"MENU_GLYPH", percent)},
             TExpected{"refresh glyph", MadeSize(L"BUTTON_REFRESH", percent)},
             TExpected{"home logo", MadeSize(L"APP_LOGO", percent)},
             TExpected{"tweak glyph", MadeSize(L"TWEAK_GLYPH", percent)},
             TExpected{"rating stars", MadeSize(L"RATING_STARS", percent)},
             TExpected{"portrait", MadeSize(L"PORTRAIT", percent)},
             TExpected{"maker logo", MadeSize(L"MAKER_LOGO", percent)},
             TExpected{"link badge glyph", MadeSize(L"SOCIAL_MESSAGE", percent)},
             TExpected{"windows logo", MadeSize(L"LOGO_PICTURE", percent)},
             TExpected{"token glyph", MadeSize(L"TOKEN_CRITICAL", percent)},
             TExpected{"continue glyph", MadeSize(L"BUTTON_CONTINUE", percent)},
             TExpected{"busy gauge picture", MadeSize(L"GAUGE_STATUS", percent)},
             TExpected{"busy close glyph", MadeSize(L"BUSY_CLOSE", percent)},
         }) {
      SCOPED_TRACE(expected.Name);
      EXPECT_EQ(scaled.at(expected.Name), expected.Value);
    }
    EXPECT_EQ(scaled.at("tree row").Height(), s.Scale(26)) << "rows of 39 px at 144 dpi";
    EXPECT_EQ(scaled.at("tree").Width(), width);
    EXPECT_EQ(scaled.at("busy dialog size"), SizeOf(s.Scale(at96.at("busy dialog size").Width()),
                                                    s.Scale(at96.at("busy dialog size").Height())));

    // Back: every place and size exactly as it was.
    SendDpiChanged(main, TDpiScale::DesignDpi, before);
    EXPECT_EQ(WindowRect(main.Handle()), before);
    const TMeasures back = Measure(main);
    for (const auto& [name, value] : at96) {
      SCOPED_TRACE(name);
      EXPECT_EQ(back.at(name), value);
    }
    Finish();
  }
}

TEST_F(DpiChange, WindowsAfterAChangeAreAsWindowsMadeAtTheNewScale) {
  // Made at 144 dpi from the start (not the main form: GetDpiForWindow would take it to 96).
  TMeasures made;
  {
    const TScaleScope scale(144);
    TFrmMain& main = Start(false);
    made = Measure(main);
    MeasureMenu(main, made);
    MeasureMessageBox(main, made);
    Finish();
  }
  ASSERT_EQ(made.at("window size"), SizeOf(885, 752));
  ASSERT_TRUE(made.count("shadow depth"));
  ASSERT_TRUE(made.count("message box icon"));

  TFrmMain& main = Start(true);
  const TRect before = WindowRect(main.Handle());
  SendDpiChanged(main, 144, TRect::Bounds(before.Left, before.Top, 885, 752));
  // The shadow window hears of the change too: it stays around its form, wherever the system
  // would put it.
  ASSERT_NE(main.KyShadow.Shadow(), nullptr);
  SendDpiChanged(*main.KyShadow.Shadow(), 144, TRect::Bounds(3, 4, 100, 100));
  PumpUntil([] { return false; }, 50);
  TMeasures changed = Measure(main);
  MeasureMenu(main, changed);
  MeasureMessageBox(main, changed);

  EXPECT_EQ(changed.size(), made.size());
  for (const auto& [name, value] : made) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(changed.count(name));
    EXPECT_EQ(changed.at(name), value);
  }
}

}  // namespace
