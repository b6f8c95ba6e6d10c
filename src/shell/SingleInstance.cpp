#include "shell/SingleInstance.h"

#include <cwchar>
#include <iterator>

namespace {

// Per session: another user on the same machine runs a copy of their own.
constexpr wchar_t kInstanceMutex[] = L"Local\\Stillmark.Instance";

BOOL CALLBACK FindOtherMainWindow(HWND window, LPARAM found) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
  if (!(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_APPWINDOW)) return TRUE;
  wchar_t title[64] = {};
  GetWindowTextW(window, title, 64);
  constexpr wchar_t prefix[] = L"Stillmark ";
  if (wcsncmp(title, prefix, std::size(prefix) - 1) != 0) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

}  // namespace

TSingleInstance::TSingleInstance(DWORD AWaitMilliseconds)
    : FMutex(CreateMutexW(nullptr, FALSE, kInstanceMutex)) {
  // Without the mutex (out of resources) the program runs rather than refusing to start.
  if (!FMutex) {
    FOwned = true;
    return;
  }
  // An abandoned mutex is an instance that ended without releasing it: the reload does that.
  const DWORD wait = WaitForSingleObject(FMutex.Get(), AWaitMilliseconds);
  FOwned = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
}

void TSingleInstance::ActivateOther() {
  HWND other = nullptr;
  EnumWindows(FindOtherMainWindow, reinterpret_cast<LPARAM>(&other));
  if (!other) return;
  if (IsIconic(other)) ShowWindow(other, SW_RESTORE);
  SetForegroundWindow(other);
}
