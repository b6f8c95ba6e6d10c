// A shown form draws itself and its child windows in one buffer: what the screen shows, and that
// the system does not paint the children again.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <map>
#include <string>

#include "UiTestSupport.h"
#include "ui/GdiHandles.h"
#include "ui/StdControls.h"

namespace {

struct TPaints {
  int Drawn = 0;   // every paint
  int System = 0;  // those the system sent (one drawn into a given DC carries it)
};

// Counts a window's paints; before drawing, runs first (if given).
void CountPaints(TWinControl& control, TPaints& paints, std::function<void()> first = nullptr) {
  TWndMethod saved = control.WindowProc;
  control.WindowProc = [saved, &paints, first](TMessage& message) {
    if (message.Msg == WM_PAINT) {
      if (++paints.Drawn == 1 && first) first();
      if (message.WParam == 0) ++paints.System;
    }
    saved(message);
  };
}

TPanel& ColouredPanel(TWinControl& parent, TColor colour, int left, int top, int width,
                      int height) {
  auto& panel = parent.Own<TPanel>();
  panel.SetColor(colour);
  panel.SetBounds(left, top, width, height);
  return panel;
}

// A panel with a border: a frame the buffer cannot draw, so it paints itself.
class TFramedPanel : public TPanel {
 public:
  using TPanel::TPanel;

 protected:
  void CreateParams(TCreateParams& params) override {
    TPanel::CreateParams(params);
    params.Style |= WS_BORDER;
  }
};

COLORREF ScreenPixel(HWND window, int x, int y) {
  const TWindowDc dc(window, TWindowDc::OverChildren);
  return GetPixel(dc.Get(), x, y);
}

TEST(ComposedPaint, AShownFormShowsEveryChildInItsPlaceOnceWithoutTheirOwnPaints) {
  auto form = MakeForm(300, 200);
  form->SetColor(clWhite);
  form->SetDoubleBuffered(true);
  // A red panel holding a blue one that runs past its right edge; a green one partly under the
  // red one (a child window made later is stacked below those made before it).
  TPanel& red = ColouredPanel(*form, clRed, 10, 10, 100, 80);
  TPanel& blue = ColouredPanel(red, clBlue, 70, 20, 60, 30);
  TPanel& green = ColouredPanel(*form, TColor(0x00FF00), 60, 60, 100, 80);
  std::map<std::string, TPaints> paints;
  CountPaints(red, paints["red"]);
  CountPaints(blue, paints["blue"]);
  CountPaints(green, paints["green"]);

  form->Show();
  ASSERT_TRUE(PumpUntil([&] { return paints["green"].Drawn > 0 && !GetQueueStatus(QS_PAINT); }));

  const struct {
    int X, Y;
    COLORREF Expected;
    const char* Where;
  } places[] = {
      {5, 5, RGB(255, 255, 255), "the form"},
      {20, 20, RGB(255, 0, 0), "the red panel"},
      {90, 40, RGB(0, 0, 255), "the blue panel inside the red one"},
      {115, 40, RGB(255, 255, 255), "the blue panel past the red one's edge: cut off"},
      {70, 70, RGB(255, 0, 0), "the red panel over the green one"},
      {150, 130, RGB(0, 255, 0), "the green panel alone"},
  };
  for (const auto& place : places) {
    EXPECT_EQ(ScreenPixel(form->Handle(), place.X, place.Y), place.Expected) << place.Where;
  }
  for (const auto& [name, counted] : paints) {
    EXPECT_EQ(counted.Drawn, 1) << name;
    EXPECT_EQ(counted.System, 0) << name << " was painted by the system besides the form's pass";
  }
}

TEST(ComposedPaint, AChildThatAsksForAPaintWhileDrawnIsPaintedAgain) {
  auto form = MakeForm(200, 100);
  form->SetDoubleBuffered(true);
  TPanel& panel = ColouredPanel(*form, clRed, 10, 10, 50, 50);
  TPaints paints;
  CountPaints(panel, paints, [&panel] { panel.Invalidate(); });
  form->Show();
  EXPECT_TRUE(PumpUntil([&] { return paints.Drawn >= 2; }, 3000))
      << "the invalidation made during the one pass was lost";
}

TEST(ComposedPaint, AWindowWithAFramePaintsItselfAndTheOthersAreStillDrawnInOnePass) {
  for (const bool overlapped : {false, true}) {
    SCOPED_TRACE(overlapped ? "a panel over the framed one" : "side by side");
    auto form = MakeForm(300, 200);
    form->SetColor(clWhite);
    form->SetDoubleBuffered(true);
    // Made first, so stacked above what follows; over the framed panel in the second case.
    TPanel& red = ColouredPanel(*form, clRed, 10, 10, 100, 80);
    auto& framed = form->Own<TFramedPanel>();
    framed.SetColor(clBlue);
    framed.SetBounds(overlapped ? 90 : 150, 60, 120, 100);
    TPanel& inside = ColouredPanel(framed, TColor(0x00FF00), 10, 10, 40, 40);
    std::map<std::string, TPaints> paints;
    CountPaints(red, paints["red"]);
    CountPaints(framed, paints["framed"]);
    CountPaints(inside, paints["inside"]);

    form->Show();
    ASSERT_TRUE(PumpUntil([&] {
      return paints["inside"].Drawn > 0 && paints["framed"].Drawn > 0 && !GetQueueStatus(QS_PAINT);
    }));
    const POINT framedAt{framed.Left(), framed.Top()};
    EXPECT_EQ(ScreenPixel(form->Handle(), 5, 5), RGB(255, 255, 255));
    EXPECT_EQ(ScreenPixel(form->Handle(), 20, 20), RGB(255, 0, 0));
    EXPECT_EQ(ScreenPixel(form->Handle(), 105, 85), RGB(255, 0, 0)) << "red over the framed one";
    const COLORREF border = ScreenPixel(form->Handle(), framedAt.x, framedAt.y + 90);
    EXPECT_TRUE(border != RGB(255, 255, 255) && border != RGB(0, 0, 255))
        << "the framed panel's border, the system's to paint";
    EXPECT_EQ(ScreenPixel(form->Handle(), framedAt.x + 80, framedAt.y + 80), RGB(0, 0, 255));
    EXPECT_EQ(ScreenPixel(form->Handle(), framedAt.x + 30, framedAt.y + 30), RGB(0, 255, 0));
    EXPECT_EQ(paints["framed"].System, 1) << "it and its child paint themselves";
    EXPECT_EQ(paints["inside"].System, 1);
    EXPECT_EQ(paints["red"].Drawn, 1);
    EXPECT_EQ(paints["red"].System, overlapped ? 1 : 0)
        << "drawn in the one pass unless it lies over a window that paints itself";
  }
}

TEST(ComposedPaint, UpdatePaintsNowWhatWaitsAndNothingElse) {
  auto form = MakeForm(300, 200);
  form->SetDoubleBuffered(true);
  TPanel& red = ColouredPanel(*form, clRed, 10, 10, 100, 80);
  TPanel& green = ColouredPanel(*form, TColor(0x00FF00), 150, 60, 100, 80);
  std::map<std::string, TPaints> paints;
  CountPaints(red, paints["red"]);
  CountPaints(green, paints["green"]);
  form->Show();
  ASSERT_TRUE(PumpUntil([&] { return paints["green"].Drawn > 0 && !GetQueueStatus(QS_PAINT); }));

  red.SetColor(clBlue);  // waits to be painted
  form->Update();
  EXPECT_EQ(paints["red"].Drawn, 2) << "painted at once, no message handled in between";
  EXPECT_EQ(ScreenPixel(form->Handle(), 20, 20), RGB(0, 0, 255));
  EXPECT_EQ(paints["green"].Drawn, 1) << "painted again though nothing of it had changed";
  form->Update();
  EXPECT_EQ(paints["red"].Drawn, 2) << "nothing waits: nothing is painted";
}

}  // namespace
