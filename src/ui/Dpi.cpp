#include "ui/Dpi.h"

#include "ui/GdiHandles.h"

namespace {

// Both calls came with Windows 10 1607: looked up at run time so the program still starts on
// older builds, where the screen DC tells the system DPI.
template <typename TFunction>
TFunction User32Function(const char* name) {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 ? reinterpret_cast<TFunction>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                : nullptr;
}

}  // namespace

int SystemDpi() {
  using TGetDpiForSystem = UINT(WINAPI*)();
  static const auto getDpiForSystem = User32Function<TGetDpiForSystem>("GetDpiForSystem");
  if (getDpiForSystem) {
    if (const UINT dpi = getDpiForSystem(); dpi > 0) return int(dpi);
  }
  const TWindowDc screen(nullptr);
  const int dpi = screen.Get() ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 0;
  return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

int WindowDpi(HWND window) {
  using TGetDpiForWindow = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = User32Function<TGetDpiForWindow>("GetDpiForWindow");
  if (window && getDpiForWindow) {
    if (const UINT dpi = getDpiForWindow(window); dpi > 0) return int(dpi);
  }
  return SystemDpi();
}

int SystemMetricAtDpi(int index, int dpi) {
  using TGetSystemMetricsForDpi = int(WINAPI*)(int, UINT);
  static const auto getSystemMetricsForDpi =
      User32Function<TGetSystemMetricsForDpi>("GetSystemMetricsForDpi");
  if (getSystemMetricsForDpi && dpi > 0) return getSystemMetricsForDpi(index, UINT(dpi));
  return GetSystemMetrics(index);
}
