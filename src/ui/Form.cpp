#include "ui/Form.h"

#include <windowsx.h>

#include <utility>
#include <vector>

#include "ui/Application.h"
#include "ui/Dpi.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

TForm::TForm() : TCustomControl(nullptr) {
  TControl::SetVisible(false);
  SetColor(clBtnFace);
}

TForm::~TForm() {
  if (OnDestroy) OnDestroy();
  Application().FormDestroyed(this);
}

void TForm::DoCreate() {
  if (OnCreate) OnCreate();
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  if (style == FBorderStyle) return;
  FBorderStyle = style;
  if (!HandleAllocated()) return;
  TCreateParams params;
  CreateParams(params);
  SetWindowLongW(Handle(), GWL_STYLE, params.Style);
  SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TForm::SetCaption(const std::wstring& caption) {
  FCaption = caption;
  if (HandleAllocated()) SetWindowTextW(Handle(), caption.c_str());
}

void TForm::SetClientSize(int width, int height) {
  TCreateParams params;
  CreateParams(params);
  RECT r{0, 0, width, height};
  AdjustWindowRectEx(&r, params.Style & ~WS_VISIBLE, FALSE, params.ExStyle);
  SetBounds(Left(), Top(), r.right - r.left, r.bottom - r.top);
}

void TForm::SetMinSize(int width, int height) {
  FMinWidth = width;
  FMinHeight = height;
}

void TForm::SetPopupParent(TForm* parent) {
  FPopupParent = parent;
  if (HandleAllocated()) {
    SetWindowLongPtrW(Handle(), GWLP_HWNDPARENT,
                      reinterpret_cast<LONG_PTR>(parent ? parent->Handle() : nullptr));
  }
}

void TForm::SetAlphaBlend(bool on) {
  FAlphaBlend = on;
  ApplyLayered();
}

void TForm::SetAlphaBlendValue(uint8_t value) {
  FAlphaBlendValue = value;
  ApplyLayered();
}

void TForm::ApplyLayered() {
  if (!HandleAllocated()) return;
  const LONG exStyle = GetWindowLongW(Handle(), GWL_EXSTYLE);
  if (FAlphaBlend) {
    SetWindowLongW(Handle(), GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    SetLayeredWindowAttributes(Handle(), 0, FAlphaBlendValue, LWA_ALPHA);
  } else if (exStyle & WS_EX_LAYERED) {
    SetWindowLongW(Handle(), GWL_EXSTYLE, exStyle & ~WS_EX_LAYERED);
  }
}

void TForm::CreateParams(TCreateParams& params) {
  params.Caption = FCaption;
  switch (FBorderStyle) {
    case bsNone:
      params.Style = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
      break;
    case bsDialog:
      params.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
      params.ExStyle = WS_EX_DLGMODALFRAME;
      break;
    default:
      params.Style = WS_OVERLAPPEDWINDOW;
      break;
  }
  params.Style |= WS_CLIPCHILDREN;
  if (!Enabled()) params.Style |= WS_DISABLED;
  TForm* main = Application().MainForm();
  if (main == this) params.ExStyle |= WS_EX_APPWINDOW;
  TForm* owner = FPopupParent ? FPopupParent : (main != this ? main : nullptr);
  params.Parent = owner ? owner->Handle() : nullptr;
}

void TForm::CreateWnd() {
  ApplyLayered();
  if (Application().MainForm() == this) TakeDpi(WindowDpi(Handle()), nullptr);
}

void TForm::TakeDpi(int dpi, const RECT* suggested) {
  const TDpiScale from = ProgramScale();
  const TDpiScale to(dpi);
  if (to != from) {
    SetProgramScale(to);
    for (TControl* control : std::vector<TControl*>(Controls())) control->ChangeScale(from, to);
    // The program's other windows (the busy dialog) follow the main window.
    for (TForm* form : Application().Forms()) {
      if (form != this) form->ChangeScale(from, to);
    }
    const TRect minimum = RescaleRect({0, 0, FMinWidth, FMinHeight}, from, to);
    FMinWidth = minimum.Right;
    FMinHeight = minimum.Bottom;
  }
  const TRect rect =
      suggested ? TRect{suggested->left, suggested->top, suggested->right, suggested->bottom}
                : TRect::Bounds(Left(), Top(), to.Size(0, from.Unscale(Width())),
                                to.Size(0, from.Unscale(Height())));
  SetBoundsRect(rect);
  AlignControls();
  if (to == from) return;
  TakeScaleWork();
  RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TForm::PlaceOnFirstShow() {
  if (FShownOnce) return;
  FShownOnce = true;
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (FPosition == poOwnerFormCenter && FPopupParent) {
    const TForm& owner = *FPopupParent;
    area = {owner.Left(), owner.Top(), owner.Left() + owner.Width(), owner.Top() + owner.Height()};
  } else if (FPosition != poScreenCenter) {
    return;
  }
  const int left = area.left + (area.right - area.left) / 2 - Width() / 2;
  const int top = area.top + (area.bottom - area.top) / 2 - Height() / 2;
  SetBounds(left, top, Width(), Height());
}

namespace {

// True once, when whoever started the program asked for a show state of its own (a shortcut
// set to start minimised or maximised): the main window's first showing takes it.
bool TakeStartShowState() {
  static bool taken = false;
  if (std::exchange(taken, true)) return false;
  STARTUPINFOW info{};
  info.cb = sizeof(info);
  GetStartupInfoW(&info);
  if (!(info.dwFlags & STARTF_USESHOWWINDOW)) return false;
  const WORD state = info.wShowWindow;
  return state != SW_SHOW && state != SW_SHOWNORMAL && state != SW_SHOWDEFAULT;
}

// As SW_SHOW does, but the system does not erase every child at once on the way (under Wine a
// round trip to its server each); the one paint that follows draws the window and them.
void ShowAndActivate(HWND window) {
  SendMessageW(window, WM_SHOWWINDOW, TRUE, 0);
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOREDRAW);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

}  // namespace

void TForm::SetVisible(bool visible) {
  if (visible == Visible()) return;
  if (visible) {
    Handle();
    PlaceOnFirstShow();
    TControl::SetVisible(true);
    if (OnShow) OnShow();
    if (Application().MainForm() == this && TakeStartShowState()) {
      ShowWindow(Handle(), SW_SHOWDEFAULT);
    } else {
      ShowAndActivate(Handle());
    }
  } else {
    TControl::SetVisible(false);
    if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
    if (OnHide) OnHide();
  }
}

bool TForm::QueryClose(TCloseAction& action) {
  if (OnClose) OnClose(action);
  return action != caNone;
}

void TForm::Close() {
  if (FModal) {
    FModalResult = mrCancel;
    return;
  }
  TCloseAction action = caHide;
  if (!QueryClose(action)) return;
  if (Application().MainForm() == this) {
    Application().Terminate();
    return;
  }
  if (action == caMinimize) {
    ShowWindow(Handle(), SW_MINIMIZE);
  } else {
    Hide();
  }
}

TModalResult TForm::ShowModal() {
  // Every other window of this thread is disabled while the form is up.
  std::vector<HWND> disabled;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM list) -> BOOL {
        if (IsWindowVisible(window) && IsWindowEnabled(window)) {
          reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&disabled));
  for (HWND window : disabled) EnableWindow(window, FALSE);
  FModal = true;
  FModalResult = mrNone;
  Show();
  for (;;) {
    Application().HandleMessage();
    if (Application().Terminated()) FModalResult = mrCancel;
    if (FModalResult == mrNone) continue;
    TCloseAction action = caHide;
    if (QueryClose(action) || Application().Terminated()) break;
    FModalResult = mrNone;
  }
  for (HWND window : disabled) {
    if (IsWindow(window)) EnableWindow(window, TRUE);
  }
  FModal = false;
  Hide();
  return FModalResult;
}

void TForm::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_CLOSE:
      Close();
      message.Result = 0;
      return;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(message.LParam);
      if (FMinWidth > 0) info->ptMinTrackSize.x = FMinWidth;
      if (FMinHeight > 0) info->ptMinTrackSize.y = FMinHeight;
      message.Result = 0;
      return;
    }
    case WM_MOUSEWHEEL: {
      bool handled = false;
      if (OnMouseWheel) {
        const TPoint point{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
        TShiftState shift = 0;
        const WORD keys = GET_KEYSTATE_WPARAM(message.WParam);
        if (keys & MK_SHIFT) shift |= ssShift;
        if (keys & MK_CONTROL) shift |= ssCtrl;
        OnMouseWheel(shift, GET_WHEEL_DELTA_WPARAM(message.WParam), point, handled);
      }
      if (handled) {
        message.Result = 0;
        return;
      }
      break;
    }
    case WM_DPICHANGED:
      if (Application().MainForm() == this) {
        TakeDpi(LOWORD(message.WParam), reinterpret_cast<const RECT*>(message.LParam));
      } else {
        // The other windows keep the main window's scale; they only take the new place.
        const auto* r = reinterpret_cast<const RECT*>(message.LParam);
        SetBounds(r->left, r->top, r->right - r->left, r->bottom - r->top);
      }
      message.Result = 0;
      return;
    case WM_ACTIVATEAPP:
      Application().Activated(message.WParam != FALSE);
      break;
    default:
      break;
  }
  TCustomControl::WndProc(message);
}

TFrame::TFrame(TWinControl* parent) : TCustomControl(parent) { SetAlign(alClient); }
