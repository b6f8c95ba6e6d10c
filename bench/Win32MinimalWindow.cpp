// The floor for the program's start-up benchmark (bench/startup): the least a Win32 program
// does to show a window of the main window's size at the screen's DPI, centred, with its
// caption bar's colour. It keeps the same timing log as the program (its creation and its first
// complete paint) and waits for messages the way the program's loop does.
#include <windows.h>

#include "platform/TimingLog.h"
#include "platform/win32/Win32Platform.h"

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      HBRUSH brush = CreateSolidBrush(RGB(0x05, 0x5D, 0x8D));
      FillRect(dc, &paint.rcPaint, brush);
      DeleteObject(brush);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int main() {
  StartProcess();
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"MinimalWindow";
  RegisterClassW(&windowClass);
  // The program's window at the screen's DPI (it draws at that DPI, so it is that many pixels).
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  const int width = MulDiv(590, dpi, 96), height = MulDiv(501, dpi, 96);
  HWND window = CreateWindowExW(WS_EX_APPWINDOW, windowClass.lpszClassName, L"Minimal 1.0",
                                WS_POPUP, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
                                nullptr, nullptr, windowClass.hInstance, nullptr);
  ShowWindow(window, SW_SHOW);
  TimingLog::MarkWhenPainted("first-paint");
  for (;;) {
    MSG message;
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return 0;
      TranslateMessage(&message);
      DispatchMessageW(&message);
      continue;
    }
    TimingLog::Idle();
    WaitMessage();
  }
}
