#include "ui/Application.h"

#include "platform/TimingLog.h"
#include "threads/SyncQueue.h"
#include "threads/Thread.h"
#include "ui/Dpi.h"
#include "ui/GdiPlus.h"
#include "ui/model/DpiScale.h"

namespace {

constexpr UINT WM_RUN_STEPS = WM_APP + 1;
constexpr UINT WM_REPORT_EXCEPTION = WM_APP + 2;
constexpr wchar_t AppClassName[] = L"StillmarkApplication";

void ApplyPriority(TThreadPriority priority) {
  static constexpr int levels[] = {THREAD_PRIORITY_IDLE,         THREAD_PRIORITY_LOWEST,
                                   THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
                                   THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
                                   THREAD_PRIORITY_TIME_CRITICAL};
  SetThreadPriority(GetCurrentThread(), levels[priority]);
}

}  // namespace

TApplication& Application() {
  static TApplication application;
  return application;
}

TApplication::TApplication() = default;

TApplication::~TApplication() { DestroyForms(); }

void TApplication::Initialize() {
  if (FHandle) return;
  // The main window is made on the primary monitor, at the system's DPI; it tells the program
  // when that changes.
  SetProgramScale(TDpiScale(SystemDpi()));
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = AppWndProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = AppClassName;
  RegisterClassExW(&windowClass);
  FHandle.Reset(CreateWindowExW(WS_EX_TOOLWINDOW, AppClassName, L"Stillmark", WS_POPUP, 0, 0, 0, 0,
                                nullptr, nullptr, GetModuleHandleW(nullptr), this));
  FSyncWindow.Reset(CreateWindowExW(0, AppClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    GetModuleHandleW(nullptr), this));

  TSyncQueue& queue = MainSyncQueue();
  queue.AdoptCurrentThread();
  const HWND syncWindow = FSyncWindow.Get();
  queue.SetWake([syncWindow] { PostMessageW(syncWindow, WM_RUN_STEPS, 0, 0); });
  SetThreadPriorityHook(ApplyPriority);
  EnsureGdiPlus();
}

LRESULT CALLBACK TApplication::AppWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* self =
        static_cast<TApplication*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TApplication*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  try {
    switch (msg) {
      case WM_RUN_STEPS:
        MainSyncQueue().Drain();
        return 0;
      case WM_REPORT_EXCEPTION:
        if (self) self->ReportException();
        return 0;
      case WM_FONTCHANGE:
        if (self && self->OnFontChange) self->OnFontChange();
        return 0;
      case WM_ACTIVATEAPP:
        if (self) self->Activated(wParam != FALSE);
        return 0;
      case WM_NCDESTROY:
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        break;
      default:
        break;
    }
  } catch (...) {
    Application().HandleException(std::current_exception());
    return 0;
  }
  return DefWindowProcW(window, msg, wParam, lParam);
}

void TApplication::HandleException(std::exception_ptr error) noexcept {
  if (FReporting || FPendingError || !FHandle) return;
  FPendingError = std::move(error);
  // Told from the loop, once the procedure that raised it has returned: a box shown from inside
  // a paint or a mouse message would meet the same message again.
  PostMessageW(FHandle.Get(), WM_REPORT_EXCEPTION, 0, 0);
}

void TApplication::ReportException() {
  const std::exception_ptr error = std::move(FPendingError);
  FPendingError = nullptr;
  if (!error || !OnException) return;
  FReporting = true;
  try {
    OnException(error);
  } catch (...) {
    // The report itself failed: nothing is left that could tell it.
  }
  FReporting = false;
}

void TApplication::Activated(bool active) {
  if (active == FActive) return;
  FActive = active;
  if (active && OnActivate) OnActivate();
  if (!active && OnDeactivate) OnDeactivate();
}

void TApplication::FormDestroyed(TForm* form) {
  if (FMainForm == form) FMainForm = nullptr;
}

std::vector<TForm*> TApplication::Forms() const {
  std::vector<TForm*> forms;
  for (const auto& form : FForms) forms.push_back(form.get());
  return forms;
}

void TApplication::DestroyForms() {
  while (!FForms.empty()) {
    // Move it out first: its destructor may look at the list.
    std::unique_ptr<TForm> form = std::move(FForms.back());
    FForms.pop_back();
    form.reset();
  }
}

bool TApplication::ProcessMessage(MSG& message) {
  if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return false;
  if (message.message == WM_QUIT) {
    FTerminated = true;
    return true;
  }
  try {
    bool handled = false;
    if (OnMessage) OnMessage(message, handled);
    if (!handled) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  } catch (...) {
    HandleException(std::current_exception());
  }
  return true;
}

void TApplication::ProcessMessages() {
  MSG message;
  while (ProcessMessage(message)) {
  }
}

namespace {

// Whether anything but a timer's tick waits (paints included: they are made on demand by a peek
// whose range holds WM_PAINT).
bool MessagesBesidesTimers() {
  MSG message;
  return PeekMessageW(&message, nullptr, 0, WM_TIMER - 1, PM_NOREMOVE) ||
         PeekMessageW(&message, nullptr, WM_TIMER + 1, 0xFFFFFFFF, PM_NOREMOVE);
}

}  // namespace

void TApplication::HandleMessage() {
  MSG message;
  // An animation's ticks (a shadow fading in at every millisecond) never leave the queue empty
  // until it ends, though what was asked for is on the screen before: they do not count.
  if (TimingLog::On() && !MessagesBesidesTimers()) TimingLog::Idle();
  if (ProcessMessage(message)) return;
  // Nothing left, paints included: what was asked for is on the screen.
  TimingLog::Idle();
  WaitMessage();
}

void TApplication::Run() {
  if (FMainForm) FMainForm->Show();
  while (!FTerminated) HandleMessage();
}

void TApplication::Terminate() {
  if (!FTerminated) PostQuitMessage(0);
}
