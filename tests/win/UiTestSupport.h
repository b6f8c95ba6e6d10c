// Shared helpers of the class library's tests: the application set up once, a form of a given
// client size, message pumping until a condition holds (with a cap, so a fault fails instead
// of hanging), and painting a control into a memory bitmap.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "ui/Application.h"
#include "ui/Bitmap.h"
#include "ui/Form.h"
#include "ui/model/DpiScale.h"

inline void EnsureApplication() { Application().Initialize(); }

// The program's scale for one test, put back after it.
class TScaleScope {
 public:
  explicit TScaleScope(int dpi) { SetProgramScale(TDpiScale(dpi)); }
  TScaleScope(const TScaleScope&) = delete;
  TScaleScope& operator=(const TScaleScope&) = delete;
  ~TScaleScope() { SetProgramScale(FSaved); }

 private:
  TDpiScale FSaved = ProgramScale();
};

// Handles messages until done() holds; false when it did not within the time cap.
inline bool PumpUntil(const std::function<bool()>& done, DWORD capMs = 10000) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > capMs) return false;
    MSG message;
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    } else {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
  }
  return true;
}

// A borderless form of the given client size at the screen's top-left.
inline std::unique_ptr<TForm> MakeForm(int width, int height) {
  EnsureApplication();
  auto form = std::make_unique<TForm>();
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, width, height);
  return form;
}

// What the control paints (background, content, graphic children) through WM_PRINTCLIENT.
inline TBitmap PaintToBitmap(TWinControl& control) {
  TBitmap bitmap(control.Width(), control.Height(), pf32bit);
  SendMessageW(control.Handle(), WM_PRINTCLIENT, WPARAM(bitmap.Dc()), PRF_CLIENT);
  GdiFlush();
  return bitmap;
}

// The colour of a pixel of a 32-bit bitmap as 0x00BBGGRR (TColor order).
inline TColor PixelColor(const TBitmap& bitmap, int x, int y) {
  const uint32_t argb = bitmap.Pixel32(x, y);
  return ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16);
}

// How many GDI objects this process holds. Where the system does not count them (Wine answers
// 0), the room left in the GDI handle table stands in: it shrinks by one per leaked object.
inline long GdiObjectsInUse() {
  const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  if (counted > 0) return static_cast<long>(counted);
  std::vector<HBRUSH> brushes;
  for (;;) {
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    if (!brush || brushes.size() > 100000) break;
    brushes.push_back(brush);
  }
  for (HBRUSH brush : brushes) DeleteObject(brush);
  return -static_cast<long>(brushes.size());
}
