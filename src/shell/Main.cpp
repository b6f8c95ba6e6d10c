// Program entry. Until the main window is built, this shows the registry probes and their state
// in a plain window, so that the catalogue can be seen working on a real machine.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/OsError.h"
#include "platform/TextConvert.h"
#include "platform/win32/Win32Platform.h"
#include "probes/UntRules.h"
#include "shell/UntCorvaneLib.h"

namespace {

std::vector<std::wstring> GLines;

std::wstring StatusText(const TRegistryPatcher& probe) {
  try {
    switch (probe.Status()) {
      case psUnpatched:
        return L"on";
      case psPatched:
        return L"off";
      case psUnknown:
        return L"not present";
    }
  } catch (const EOSError& error) {
    return L"error: " + FromUtf8(error.what());
  }
  return {};
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      SetBkMode(dc, TRANSPARENT);
      int y = 8;
      for (const auto& line : GLines) {
        TextOutW(dc, 12, y, line.c_str(), static_cast<int>(line.size()));
        y += 18;
      }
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

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  TWin32Platform platform;
  SetCurrentPlatform(&platform);
  LoadRegistryRules();
  for (const auto& probe : *RegistryPatcherList) {
    GLines.push_back(probe->Name() + L": " + StatusText(*probe));
  }

  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = L"StillmarkMain";
  RegisterClassW(&windowClass);
  wchar_t program[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
  const std::wstring caption =
      L"Stillmark " + GetFileVersionString(std::wstring(program, length), true);
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, caption.c_str(), WS_OVERLAPPEDWINDOW,
                                CW_USEDEFAULT, CW_USEDEFAULT, 640, 860, nullptr, nullptr,
                                instance, nullptr);
  ShowWindow(window, showCommand);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  RegistryPatcherList.reset();
  SetCurrentPlatform(nullptr);
  return static_cast<int>(message.wParam);
}
