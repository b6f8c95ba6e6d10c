// The kit's popup menu: where it opens, what its rows are, clicks, keys and closing.
#include <gtest/gtest.h>

#include "ProgramFonts.h"
#include "UiTestSupport.h"
#include "kit/KyHeader.h"
#include "kit/KyPopupMenu2.h"
#include "kit/UntMenu2WrapperForm.h"
#include "ui/GdiHandles.h"

namespace {

struct KitMenu : testing::Test {
  void SetUp() override {
    EnsureApplication();
    menu.LookAndFeel().MenuItems.Height = 25;
    menu.LookAndFeel().MenuItems.UpperCase = false;
    menu.Add(L"&Home").OnClick = [this] { clicked.push_back(L"Home"); };
    menu.Add(L"*Extra Tools").Visible = false;
    menu.Add(L"-");
    TMenuItem& contrast = menu.Add(L"High Contrast Colors");
    contrast.AutoCheck = true;
    contrast.OnClick = [this, &contrast] {
      clicked.push_back(contrast.Checked ? L"checked" : L"unchecked");
    };
    menu.Add(L"-");
    menu.Add(L"About").OnClick = [this] { clicked.push_back(L"About"); };
  }
  void TearDown() override { menu.Menu().Close(); }

  TFrmMenu2Wrapper& Window() { return *menu.Menu().MenuWrapper(); }
  void ClickRow(int row) {
    const TRect r = menu.Menu().Items()[size_t(row)]->Rect();
    Window().Perform(WM_LBUTTONUP, 0, MAKELPARAM(r.Left + 20, r.Top + r.Height() / 2));
  }
  void PaintWindow() {
    TBitmap bitmap(Window().Width(), Window().Height(), pf32bit);
    SendMessageW(Window().Handle(), WM_PRINTCLIENT, WPARAM(bitmap.Dc()), PRF_CLIENT);
    last = std::move(bitmap);
  }

  TKyPopupMenu2 menu;
  std::vector<std::wstring> clicked;
  TBitmap last;
};

TEST_F(KitMenu, OpensUnderItsOwnerWithItsRows) {
  auto owner = MakeForm(300, 200);
  owner->SetBounds(40, 60, 300, 200);
  owner->Show();
  const TPoint under = owner->ClientToScreen({10, 41});
  menu.Popup(under.X, under.Y);
  ASSERT_NE(menu.Menu().MenuWrapper(), nullptr);
  EXPECT_TRUE(IsWindowVisible(Window().Handle()));
  RECT r;
  GetWindowRect(Window().Handle(), &r);
  EXPECT_EQ(r.left, under.X);
  EXPECT_EQ(r.top, under.Y);
  EXPECT_EQ(r.right - r.left, 200) << "minimum width";
  EXPECT_EQ(r.bottom - r.top, 5 * 25 + 2 * 10);
  EXPECT_EQ(GetWindowLongW(Window().Handle(), GWL_EXSTYLE) & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST),
            WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
  ASSERT_NE(Window().KyShadow.Shadow(), nullptr) << "the slim shadow";
  EXPECT_TRUE(IsWindowVisible(Window().KyShadow.Shadow()->Handle()));
  RECT shadow;
  GetWindowRect(Window().KyShadow.Shadow()->Handle(), &shadow);
  EXPECT_TRUE(shadow.left < r.left && shadow.top < r.top && shadow.right > r.right &&
              shadow.bottom > r.bottom)
      << "the shadow surrounds the menu";
  ASSERT_EQ(menu.Menu().Items().size(), 5u);
  EXPECT_EQ(menu.Menu().Items()[0]->Caption(), L"Home");
  EXPECT_EQ(menu.Menu().Items()[2]->Mode(), pmtCheckbox);

  PaintWindow();
  EXPECT_EQ(PixelColor(last, 0, 50), RgbHex(0xA7A7A7)) << "border";
  EXPECT_EQ(PixelColor(last, 100, 10 + 25 + 12), RgbHex(0xF1F3F3)) << "separator line";
  Window().OnMouseMove(100, 10 + 12);
  PaintWindow();
  EXPECT_EQ(PixelColor(last, 180, 10 + 3), RgbHex(0xF1F3F3)) << "hovered row";
}

TEST_F(KitMenu, AnAutoCheckItemRunsAfterItsMarkToggledAndTheMenuClosed) {
  menu.Popup(100, 100);
  ASSERT_NE(menu.Menu().MenuWrapper(), nullptr);
  PaintWindow();  // rows get their rectangles
  ClickRow(2);
  EXPECT_EQ(clicked, (std::vector<std::wstring>{L"checked"}));
  EXPECT_EQ(menu.Menu().MenuWrapper(), nullptr) << "closed before the handler ran";
  EXPECT_TRUE(menu.Items(3).Checked);
}

// A command that opens a box runs while the box is up: the menu's window and its shadow must be
// gone by then. Hiding the active menu deactivates it, which closes the menu again from inside
// the hide; the command ran there, with the shadow still on the screen.
TEST_F(KitMenu, TheChosenCommandRunsOnceTheMenuAndItsShadowAreGone) {
  auto visibleWindows = [] {
    std::vector<HWND> windows;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM list) -> BOOL {
          if (IsWindowVisible(window))
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
  };
  const std::vector<HWND> before = visibleWindows();
  std::vector<HWND> during;
  menu.Items(0).OnClick = [&] { during = visibleWindows(); };
  menu.Popup(100, 100);
  ASSERT_NE(menu.Menu().MenuWrapper(), nullptr);
  SetActiveWindow(Window().Handle());
  ASSERT_EQ(GetActiveWindow(), Window().Handle()) << "the menu takes the activation as it shows";
  ASSERT_GT(visibleWindows().size(), before.size() + 1) << "the menu and its shadow";
  PaintWindow();
  ClickRow(0);
  EXPECT_EQ(during, before);
}

TEST_F(KitMenu, KeysMoveRunAndClose) {
  menu.Popup(100, 100);
  PaintWindow();
  Window().Perform(WM_KEYDOWN, VK_DOWN);
  Window().Perform(WM_KEYDOWN, VK_DOWN);
  Window().Perform(WM_KEYDOWN, VK_DOWN);  // Home, High Contrast, About
  Window().Perform(WM_KEYDOWN, VK_RETURN);
  EXPECT_EQ(clicked, (std::vector<std::wstring>{L"About"}));
  EXPECT_EQ(menu.Menu().MenuWrapper(), nullptr);

  menu.Popup(100, 100);
  Window().Perform(WM_KEYDOWN, VK_UP);  // wraps round to About
  Window().Perform(WM_KEYDOWN, VK_ESCAPE);
  EXPECT_EQ(menu.Menu().MenuWrapper(), nullptr);
  EXPECT_EQ(clicked.size(), 1u) << "Escape runs nothing";
}

TEST_F(KitMenu, ClosesWhenTheApplicationLosesActivationOrANewPopupOpens) {
  menu.Popup(100, 100);
  ASSERT_TRUE(Application().OnDeactivate);
  Application().Activated(true);
  Application().Activated(false);
  EXPECT_EQ(menu.Menu().MenuWrapper(), nullptr);
  EXPECT_FALSE(Application().OnDeactivate) << "the handler is given back";
  EXPECT_FALSE(Application().OnMessage);
  EXPECT_TRUE(clicked.empty());

  menu.Popup(100, 100);
  const HWND first = Window().Handle();
  menu.Popup(120, 100);
  EXPECT_FALSE(IsWindow(first) && IsWindowVisible(first)) << "the first window is gone";
  EXPECT_TRUE(IsWindowVisible(Window().Handle()));
  EXPECT_TRUE(clicked.empty());
}

TEST_F(KitMenu, KeptInsideTheWorkArea) {
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  menu.Popup(work.right - 20, work.bottom - 20);
  RECT r;
  GetWindowRect(Window().Handle(), &r);
  EXPECT_EQ(r.right, work.right);
  EXPECT_EQ(r.bottom, work.bottom);
}

// The popup menu's, its header row's and the header's default fonts are given by the height of
// their whole cell, internal leading included, not of their characters.
TEST(KitDefaultFonts, AreAsHighAsTheirCells) {
  RegisterProgramFonts();
  TKyPopupMenu2 menu;
  auto form = MakeForm(300, 100);
  TKyHeader& header = form->Own<TKyHeader>();
  struct TCase {
    const char* Name;
    const TFont& Font;
    int Cell;
  } cases[] = {{"popup menu", menu.Font(), 16},
               {"menu header row", menu.LookAndFeel().Header.Font, 19},
               {"header", header.Font(), 16}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TWindowDc screen(nullptr);
    const TSelectObject font(screen.Get(), c.Font.Handle());
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(screen.Get(), &metrics));
    // Wine rounds the ascent and the descent up apart, which may add a pixel to the cell.
    EXPECT_NEAR(metrics.tmHeight, c.Cell, 1);
    EXPECT_LT(metrics.tmHeight - metrics.tmInternalLeading, c.Cell);
  }
}

}  // namespace
