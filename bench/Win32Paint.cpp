// Cost of one paint of a double-buffered control with a few graphic children, through the
// window's own WM_PAINT. Prints figures; asserts nothing.
#include <windows.h>

#include <chrono>
#include <cstdio>

#include "ui/Application.h"
#include "ui/StdControls.h"

int main() {
  Application().Initialize();
  TForm form;
  form.SetBorderStyle(bsNone);
  form.SetBounds(0, 0, 590, 501);
  auto& panel = form.Own<TPanel>();
  panel.SetAlign(alClient);
  panel.SetColor(clWhite);
  panel.SetDoubleBuffered(true);
  for (int i = 0; i < 10; ++i) {
    auto& label = panel.Own<TLabel>();
    label.SetBounds(10, 10 + i * 30, 300, 20);
    label.SetCaption(L"Please wait, work in progress...");
    auto& shape = panel.Own<TShape>();
    shape.SetBounds(320, 10 + i * 30, 200, 20);
  }
  form.Show();
  panel.Repaint();
  for (int paints : {100, 1000}) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < paints; ++i) panel.Repaint();
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - start;
    std::printf("%5d paints of 590 x 501: %8.1f ms, %6.3f ms per paint\n", paints, elapsed.count(),
                elapsed.count() / paints);
  }
  return 0;
}
