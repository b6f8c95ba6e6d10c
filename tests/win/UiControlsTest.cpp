// Controls: alignment, visibility, enabling, mouse delivery, painting, hooks.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "ui/WinControl.h"

namespace {

// A windowed control that fills itself with its colour and draws a 10 x 10 square.
class TSquareControl : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  TColor SquareColor = clBlue;

 protected:
  void Paint() override {
    Canvas().Brush.Color = Color();
    Canvas().FillRect(ClientRect());
    Canvas().Brush.Color = SquareColor;
    Canvas().FillRect(TRect::Bounds(5, 5, 10, 10));
  }
};

// A windowless control filled with its colour.
class TBlock : public TControl {
 public:
  using TControl::TControl;

 protected:
  void Paint() override {
    Canvas().Brush.Color = Color();
    Canvas().FillRect(TRect::Bounds(0, 0, Width(), Height()));
  }
};

// Paints nothing of its own: shows what its parent paints beneath it.
class TSeeThrough : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;

 protected:
  void Paint() override {
    HDC dc = Canvas().Handle();
    TSavedDc saved(dc);
    POINT origin;
    GetViewportOrgEx(dc, &origin);
    SetViewportOrgEx(dc, origin.x - Left(), origin.y - Top(), nullptr);
    SendMessageW(Parent()->Handle(), WM_ERASEBKGND, WPARAM(dc), 0);
    SendMessageW(Parent()->Handle(), WM_PAINT, WPARAM(dc), 0);
    SendMessageW(Parent()->Handle(), WM_NCPAINT, WPARAM(dc), 0);
  }
};

TEST(Controls, AlignsNestedChildrenInCreationOrder) {
  auto form = MakeForm(590, 501);
  TWinControl& core = form->Own<TCustomControl>();
  core.SetAlign(alClient);
  TWinControl& caption = core.Own<TCustomControl>();
  caption.SetHeight(41);
  caption.SetAlign(alTop);
  TControl& menuButton = caption.Own<TBlock>();
  menuButton.SetWidth(64);
  menuButton.SetAlign(alLeft);
  TWinControl& bottom = core.Own<TCustomControl>();
  bottom.SetHeight(37);
  bottom.SetAlign(alBottom);
  TWinControl& view = core.Own<TCustomControl>();
  view.SetAlign(alClient);

  EXPECT_EQ(core.BoundsRect(), TRect::Bounds(0, 0, 590, 501));
  EXPECT_EQ(caption.BoundsRect(), TRect::Bounds(0, 0, 590, 41));
  EXPECT_EQ(menuButton.BoundsRect(), TRect::Bounds(0, 0, 64, 41));
  EXPECT_EQ(bottom.BoundsRect(), TRect::Bounds(0, 464, 590, 37));
  EXPECT_EQ(view.BoundsRect(), TRect::Bounds(0, 41, 590, 423));

  // The window's real position agrees with the model.
  RECT r;
  GetWindowRect(view.Handle(), &r);
  MapWindowPoints(nullptr, core.Handle(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.top, 41);
  EXPECT_EQ(r.bottom - r.top, 423);

  form->SetBounds(0, 0, 700, 600);
  EXPECT_EQ(view.BoundsRect(), TRect::Bounds(0, 41, 700, 522)) << "realigned after a resize";
  caption.Hide();
  EXPECT_EQ(view.BoundsRect(), TRect::Bounds(0, 0, 700, 563)) << "a hidden control takes no room";
  EXPECT_FALSE(IsWindowVisible(caption.Handle()));
}

TEST(Controls, VisibleAndEnabledReachTheWindows) {
  auto form = MakeForm(200, 100);
  form->Show();
  TWinControl& panel = form->Own<TCustomControl>();
  panel.SetBounds(0, 0, 50, 50);
  EXPECT_TRUE(IsWindowVisible(panel.Handle()));
  EXPECT_TRUE(panel.Showing());
  panel.SetEnabled(false);
  EXPECT_FALSE(IsWindowEnabled(panel.Handle()));
  panel.Hide();
  EXPECT_FALSE(IsWindowVisible(panel.Handle()));
  EXPECT_FALSE(panel.Showing());
  form->Hide();
  panel.Show();
  EXPECT_FALSE(panel.Showing()) << "its form is hidden";
}

struct TMouseLog {
  std::vector<std::string> Events;
  void Attach(TControl& control, const std::string& name) {
    control.OnMouseEnter = [this, name] { Events.push_back(name + " enter"); };
    control.OnMouseLeave = [this, name] { Events.push_back(name + " leave"); };
    control.OnClick = [this, name] { Events.push_back(name + " click"); };
    control.OnMouseDown = [this, name](TMouseButton, TShiftState, int x, int y) {
      Events.push_back(name + " down " + std::to_string(x) + "," + std::to_string(y));
    };
  }
};

TEST(Controls, MouseEnterLeaveAndClickReachWindowedAndGraphicControls) {
  auto form = MakeForm(300, 200);
  TWinControl& panel = form->Own<TCustomControl>();
  panel.SetBounds(10, 10, 200, 100);
  TControl& image = panel.Own<TBlock>();
  image.SetBounds(50, 20, 40, 30);
  TMouseLog log;
  log.Attach(panel, "panel");
  log.Attach(image, "image");
  const HWND window = panel.Handle();

  SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(60, 30));
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 30));
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(61, 31));
  // Pressed on the image, released outside it: no click.
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 30));
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(150, 90));
  SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(150, 90));
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 90));
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(150, 90));
  SendMessageW(window, WM_MOUSELEAVE, 0, 0);

  const std::vector<std::string> expected = {
      "panel enter", "image enter",       "image down 10,10", "image click", "image down 10,10",
      "image leave", "panel down 150,90", "panel click",      "panel leave"};
  EXPECT_EQ(log.Events, expected);
}

TEST(Controls, AHiddenOrDisabledGraphicControlGetsNoMouse) {
  auto form = MakeForm(100, 100);
  TControl& hidden = form->Own<TBlock>();
  hidden.SetBounds(0, 0, 50, 50);
  hidden.Hide();
  TControl& disabled = form->Own<TBlock>();
  disabled.SetBounds(50, 0, 50, 50);
  disabled.SetEnabled(false);
  EXPECT_EQ(form->ControlAtPos({10, 10}), nullptr);
  EXPECT_EQ(form->ControlAtPos({60, 10}), nullptr);
  disabled.SetEnabled(true);
  EXPECT_EQ(form->ControlAtPos({60, 10}), &disabled);
}

TEST(Controls, WindowedControlPaintsItsBackgroundContentAndGraphicChildren) {
  auto form = MakeForm(100, 60);
  auto& control = form->Own<TSquareControl>();
  control.SetBounds(0, 0, 60, 40);
  control.SetColor(clWhite);
  TControl& block = control.Own<TBlock>();
  block.SetBounds(30, 10, 20, 20);
  block.SetColor(clRed);

  const TBitmap picture = PaintToBitmap(control);
  struct TSample {
    int X, Y;
    TColor Expected;
  } samples[] = {{1, 1, clWhite},   {9, 9, clBlue},   {5, 5, clBlue},  {14, 14, clBlue},
                 {15, 15, clWhite}, {40, 20, clRed},  {30, 10, clRed}, {49, 29, clRed},
                 {50, 30, clWhite}, {59, 39, clWhite}};
  for (const auto& s : samples) {
    EXPECT_EQ(PixelColor(picture, s.X, s.Y), s.Expected) << "at " << s.X << "," << s.Y;
  }
}

TEST(Controls, ASeeThroughChildShowsWhatItsParentPaints) {
  auto form = MakeForm(120, 80);
  auto& parent = form->Own<TSquareControl>();
  parent.SetBounds(0, 0, 120, 80);
  parent.SetColor(clWhite);
  parent.SquareColor = clGreen;  // at 5,5 .. 15,15
  TControl& block = parent.Own<TBlock>();
  block.SetBounds(20, 20, 10, 10);
  block.SetColor(clRed);
  auto& glass = parent.Own<TSeeThrough>();
  glass.SetBounds(10, 10, 30, 30);

  const TBitmap picture = PaintToBitmap(glass);
  EXPECT_EQ(PixelColor(picture, 0, 0), clGreen) << "the parent's square under 10,10";
  EXPECT_EQ(PixelColor(picture, 6, 6), clWhite) << "the parent's background";
  EXPECT_EQ(PixelColor(picture, 15, 15), clRed) << "the parent's graphic child";
}

TEST(Controls, DoubleBufferedPaintingLeaksNoGdiObjects) {
  auto form = MakeForm(200, 120);
  auto& control = form->Own<TSquareControl>();
  control.SetBounds(0, 0, 200, 120);
  control.SetDoubleBuffered(true);
  control.Font().SetName(L"Tahoma");
  TControl& block = control.Own<TBlock>();
  block.SetBounds(30, 10, 20, 20);
  form->Show();
  const HANDLE process = GetCurrentProcess();
  control.Repaint();
  const long gdiBefore = GdiObjectsInUse();
  DWORD handlesBefore = 0;
  GetProcessHandleCount(process, &handlesBefore);
  for (int i = 0; i < 1000; ++i) control.Repaint();
  DWORD handlesAfter = 0;
  GetProcessHandleCount(process, &handlesAfter);
  EXPECT_EQ(GdiObjectsInUse(), gdiBefore);
  EXPECT_EQ(handlesAfter, handlesBefore);
}

TEST(Controls, AHookWrapsWindowProcAndPutsItBack) {
  auto form = MakeForm(100, 100);
  auto& control = form->Own<TSquareControl>();
  control.SetBounds(0, 0, 50, 50);
  std::vector<std::string> order;
  control.OnMouseMove = [&](TShiftState, int, int) { order.push_back("control"); };
  {
    TWindowProcHook hook(control, [&](TMessage& message, const TWndMethod& previous) {
      if (message.Msg == WM_MOUSEMOVE) order.push_back("hook before");
      previous(message);
      if (message.Msg == WM_MOUSEMOVE) order.push_back("hook after");
    });
    SendMessageW(control.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
  }
  SendMessageW(control.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
  const std::vector<std::string> expected = {"hook before", "control", "hook after", "control"};
  EXPECT_EQ(order, expected);
}

TEST(Controls, ClientAndScreenCoordinatesConvertBothWays) {
  auto form = MakeForm(300, 200);
  form->SetBounds(100, 50, 300, 200);
  TWinControl& panel = form->Own<TCustomControl>();
  panel.SetBounds(10, 20, 100, 100);
  TControl& block = panel.Own<TBlock>();
  block.SetBounds(5, 6, 10, 10);
  EXPECT_EQ(panel.ClientToScreen({1, 2}), (TPoint{111, 72}));
  EXPECT_EQ(block.ClientToScreen({1, 2}), (TPoint{116, 78}));
  EXPECT_EQ(block.ScreenToClient({116, 78}), (TPoint{1, 2}));
}

TEST(Controls, KeysReachTheFocusedControlWithTheShiftState) {
  auto form = MakeForm(100, 100);
  auto& control = form->Own<TSquareControl>();
  control.SetBounds(0, 0, 50, 50);
  std::vector<std::pair<WORD, TShiftState>> keys;
  control.OnKeyDown = [&](WORD& key, TShiftState shift) {
    keys.emplace_back(key, shift);
    if (key == VK_SPACE) key = 0;
  };
  BYTE state[256] = {};
  GetKeyboardState(state);
  const BYTE saved = state[VK_SHIFT];
  state[VK_SHIFT] = 0x80;
  SetKeyboardState(state);
  SendMessageW(control.Handle(), WM_KEYDOWN, VK_SPACE, 0);
  state[VK_SHIFT] = saved;
  SetKeyboardState(state);
  SendMessageW(control.Handle(), WM_SYSKEYDOWN, 'A', 0);
  const std::vector<std::pair<WORD, TShiftState>> expected{{VK_SPACE, ssShift}, {'A', 0}};
  EXPECT_EQ(keys, expected);
}

}  // namespace
