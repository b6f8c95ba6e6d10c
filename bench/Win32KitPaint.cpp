// Cost of one full paint of the kit's chrome through the window's own WM_PAINT: a caption bar
// with its four system buttons (glyphs tinted, one mid-fade) and a 148 x 35 button mid-fade and
// mid-wave. Prints figures; asserts nothing.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <functional>

#include "kit/KyButton2.h"
#include "kit/KyCaptionBar2.h"
#include "ui/Application.h"

namespace {

TPicture Glyph() {
  auto bitmap = std::make_unique<TBitmap>(10, 10, pf32bit);
  bitmap->SetAlphaFormat(afPremultiplied);
  for (int i = 0; i < 10; ++i) bitmap->Pixel32(i, i) = bitmap->Pixel32(9 - i, i) = 0xFFFFFFFF;
  TPicture picture;
  picture.SetGraphic(std::move(bitmap));
  return picture;
}

void Time(const char* what, const std::function<void()>& paint) {
  paint();
  for (int paints : {100, 1000}) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < paints; ++i) paint();
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - start;
    std::printf("%-44s %5d paints: %8.1f ms, %6.3f ms per paint\n", what, paints, elapsed.count(),
                elapsed.count() / paints);
  }
}

}  // namespace

int main() {
  Application().Initialize();
  TForm form;
  form.SetBorderStyle(bsNone);
  form.SetBounds(0, 0, 800, 200);
  auto& bar = form.Own<TKyCaptionBar2>();
  bar.SetBounds(0, 0, 800, 41);
  bar.SetCaption(L"Stillmark 3.0.2");
  KyCaptionBar2Classes::TKyLookAndFeel look = bar.LookAndFeel();
  for (auto* b : {&look.Buttons.CloseButton, &look.Buttons.MaximizeButton,
                  &look.Buttons.MinimizeButton, &look.Buttons.RestoreButton}) {
    b->Glyph.Glyph = Glyph();
  }
  bar.SetLookAndFeel(look);
  bar.Buttons(0).SetState(msHover);
  bar.Buttons(0).StartAnimation();
  for (int i = 0; i < 12; ++i) bar.Buttons(0).AnimationTick();

  auto& button = form.Own<TKyButton2>();
  button.SetBounds(20, 80, 148, 35);
  button.SetCaption(L"Fix All");
  button.SetMouseState(msHover);
  button.SetMouseTimerAlpha(120);
  button.SetWaveTimerMaxRadius(111);
  button.SetWaveTimerMinRadius(55);
  button.WaveTimer().SetInterval(1000000);  // held mid-wave
  button.WaveTimer().SetEnabled(true);
  form.Show();

  Time("caption bar 800 x 41, four buttons", [&] { bar.Repaint(); });
  Time("button 148 x 35 mid-fade, mid-wave", [&] { button.Repaint(); });
  return 0;
}
