// The shadow window around real forms: size and place, following, the caption bar's maximise
// and restore, and a drag on the caption bar.
#include "kit/KyShadow.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "UiTestSupport.h"
#include "kit/KyCaptionBar2.h"

namespace {

TRect WindowRect(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return {r.left, r.top, r.right, r.bottom};
}

struct TShadowedForm {
  std::unique_ptr<TForm> Form = MakeForm(590, 501);
  TKyShadow Shadow{Form.get()};
  explicit TShadowedForm(int borderWidth = 0, TColor borderColor = clNone) {
    Form->SetBounds(100, 120, 590, 501);
    Shadow.LookAndFeel().FadeOnShow = false;
    Shadow.LookAndFeel().BorderWidth = borderWidth;
    Shadow.LookAndFeel().BorderColor = borderColor;
    Form->Show();
    Shadow.SetEnabled(true);
    Shadow.SetActive(true);
    PumpUntil([] { return false; }, 50);
  }
};

TEST(KyShadow, ThickShadowWindowAroundAForm) {
  TShadowedForm f;
  ASSERT_NE(f.Shadow.Shadow(), nullptr);
  const HWND shadow = f.Shadow.Shadow()->Handle();
  EXPECT_EQ(WindowRect(shadow), TRect::Bounds(100 - 16, 120 - 16, 622, 533));
  EXPECT_EQ(f.Shadow.Shadow()->Alpha(), 255) << "no fade: opaque at once";
  EXPECT_TRUE(GetWindowLongPtrW(shadow, GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_TRUE(GetWindowLongPtrW(shadow, GWL_EXSTYLE) & WS_EX_NOACTIVATE);
  EXPECT_EQ(GetWindow(shadow, GW_OWNER), f.Form->Handle()) << "owned: above the form";
  EXPECT_NE(GetActiveWindow(), shadow);

  // The picture: the edge ramp on the top row, nothing over the form.
  const TBitmap& scene = f.Shadow.Shadow()->Scene();
  EXPECT_EQ(scene.Pixel32(300, 0) >> 24, 1u);
  EXPECT_EQ(scene.Pixel32(300, 15) >> 24, 36u);
  EXPECT_EQ(scene.Pixel32(300, 16), 0u);
  EXPECT_EQ(scene.Pixel32(300, 300), 0u);

  // Its hit test: 18 px from a corner is that corner, 19 nowhere.
  const TRect r = WindowRect(shadow);
  EXPECT_EQ(SendMessageW(shadow, WM_NCHITTEST, 0, MAKELPARAM(r.Left + 18, r.Top + 18)), HTTOPLEFT);
  EXPECT_EQ(SendMessageW(shadow, WM_NCHITTEST, 0, MAKELPARAM(r.Left + 19, r.Top + 19)), HTNOWHERE);
}

TEST(KyShadow, RingWidensTheWindowAndIsOpaqueAroundTheHole) {
  TShadowedForm f(2, clRed);
  const HWND shadow = f.Shadow.Shadow()->Handle();
  EXPECT_EQ(WindowRect(shadow), TRect::Bounds(100 - 18, 120 - 18, 626, 537));
  const TBitmap& scene = f.Shadow.Shadow()->Scene();
  EXPECT_EQ(scene.Pixel32(300, 16), 0xFFFF0000u) << "the ring, opaque red";
  EXPECT_EQ(scene.Pixel32(300, 17), 0xFFFF0000u);
  EXPECT_EQ(scene.Pixel32(300, 18), 0u) << "the hole stays clear";
}

TEST(KyShadow, FollowsTheFormAndResizesIt) {
  TShadowedForm f;
  const HWND shadow = f.Shadow.Shadow()->Handle();
  f.Form->SetBounds(300, 200, 590, 501);
  PumpUntil([&] { return WindowRect(shadow).Left == 284; }, 2000);
  EXPECT_EQ(WindowRect(shadow), TRect::Bounds(284, 184, 622, 533));
  f.Form->SetBounds(300, 200, 400, 300);
  PumpUntil([&] { return WindowRect(shadow).Width() == 432; }, 2000);
  EXPECT_EQ(WindowRect(shadow), TRect::Bounds(284, 184, 432, 332));
  EXPECT_EQ(f.Shadow.Shadow()->Scene().Width(), 432) << "resized: drawn again";

  // The user drags the shadow's edge: the form follows inside it.
  SetWindowPos(shadow, nullptr, 284, 184, 500, 332, SWP_NOZORDER | SWP_NOACTIVATE);
  PumpUntil([&] { return f.Form->Width() == 468; }, 2000);
  EXPECT_EQ(f.Form->BoundsRect(), TRect::Bounds(300, 200, 468, 300));
}

TEST(KyShadow, StatesAndEnablingRemoveAndBringBackTheWindow) {
  TShadowedForm f;
  f.Shadow.SetState(ofsMaximized);
  EXPECT_EQ(f.Shadow.Shadow(), nullptr);
  EXPECT_TRUE(f.Shadow.Active());
  f.Shadow.SetState(ofsMaximized);
  f.Shadow.SetState(ofsNormal);
  EXPECT_NE(f.Shadow.Shadow(), nullptr);
  f.Shadow.SetActive(false);
  f.Shadow.SetState(ofsMaximized);
  f.Shadow.SetState(ofsNormal);
  EXPECT_EQ(f.Shadow.Shadow(), nullptr) << "not active: nothing shown";
  f.Shadow.SetActive(true);
  f.Shadow.SetEnabled(false);
  f.Shadow.SetEnabled(true);
  EXPECT_FALSE(f.Shadow.Active()) << "enabling an active shadow deactivates it";
  EXPECT_EQ(f.Form->BorderStyle(), bsNone);
}

TEST(KyShadow, FadesInOverTwentySixTicks) {
  auto form = MakeForm(200, 100);
  TKyShadow shadow(form.get());
  form->Show();
  shadow.SetEnabled(true);
  shadow.SetActive(true);
  ASSERT_NE(shadow.Shadow(), nullptr);
  EXPECT_TRUE(shadow.Shadow()->TimerShow.Enabled());
  shadow.Shadow()->TimerShow.SetEnabled(false);
  int ticks = 0;
  while (shadow.Shadow()->Alpha() < 255 && ticks < 100) {
    shadow.Shadow()->TimerShowTimer();
    ++ticks;
  }
  EXPECT_EQ(ticks, 26) << "10, 20, ... 250, 255";
}

TEST(KyCaptionBar2Window, MaximiseFillsTheWorkAreaWithoutShadowAndRestoreGivesBackTheBounds) {
  TShadowedForm f;
  auto& bar = f.Form->Own<TKyCaptionBar2>();
  bar.SetHeight(41);
  f.Form->AlignControls();
  bar.SetShadow(&f.Shadow);
  const TRect before = f.Form->BoundsRect();
  // Hover and click the maximise button (second from the right).
  const int x = bar.Width() - 45 - 20;
  bar.Perform(WM_MOUSEMOVE, 0, MAKELPARAM(x, 20));
  bar.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 20));
  bar.Perform(WM_LBUTTONUP, 0, MAKELPARAM(x, 20));
  EXPECT_TRUE(bar.Maximized());
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(WindowRect(f.Form->Handle()), (TRect{work.left, work.top, work.right, work.bottom}));
  EXPECT_EQ(f.Shadow.Shadow(), nullptr) << "no shadow while maximised";
  // The restore button now sits where maximise was.
  bar.Perform(WM_MOUSEMOVE, 0, MAKELPARAM(bar.Width() - 45 - 20, 20));
  bar.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bar.Width() - 45 - 20, 20));
  bar.Perform(WM_LBUTTONUP, 0, MAKELPARAM(bar.Width() - 45 - 20, 20));
  EXPECT_FALSE(bar.Maximized());
  EXPECT_EQ(WindowRect(f.Form->Handle()), before);
  ASSERT_NE(f.Shadow.Shadow(), nullptr);
  EXPECT_EQ(WindowRect(f.Shadow.Shadow()->Handle()), TRect::Bounds(84, 104, 622, 533));
}

TEST(KyCaptionBar2Window, DragOnTheBarMovesTheForm) {
  TShadowedForm f;
  auto& bar = f.Form->Own<TKyCaptionBar2>();
  bar.SetHeight(41);
  f.Form->AlignControls();
  SetForegroundWindow(f.Form->Handle());
  PumpUntil([] { return false; }, 100);
  // Real input: press on the free area of the bar, move, release. The press starts the
  // system's move loop inside this thread, so another thread drives the mouse.
  const POINT start{100 + 200, 120 + 20};
  SetCursorPos(start.x, start.y);
  PumpUntil([] { return false; }, 100);
  std::thread mouse([start] {
    auto send = [](DWORD flags, int dx = 0, int dy = 0) {
      INPUT input{};
      input.type = INPUT_MOUSE;
      input.mi.dwFlags = flags;
      input.mi.dx = dx;
      input.mi.dy = dy;
      SendInput(1, &input, sizeof(input));
      Sleep(30);
    };
    send(MOUSEEVENTF_LEFTDOWN);
    for (int i = 1; i <= 10; ++i) {
      SetCursorPos(start.x + 8 * i, start.y + 5 * i);
      send(MOUSEEVENTF_MOVE);
    }
    send(MOUSEEVENTF_LEFTUP);
  });
  PumpUntil([&] { return f.Form->Left() != 100; }, 3000);
  mouse.join();
  PumpUntil([] { return false; }, 200);
  EXPECT_EQ(WindowRect(f.Form->Handle()), TRect::Bounds(180, 170, 590, 501));
  ASSERT_NE(f.Shadow.Shadow(), nullptr);
  EXPECT_EQ(WindowRect(f.Shadow.Shadow()->Handle()), TRect::Bounds(164, 154, 622, 533))
      << "the shadow moved with it";
}

}  // namespace
