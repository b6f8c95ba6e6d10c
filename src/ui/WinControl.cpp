#include "ui/WinControl.h"

#include <windowsx.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "ui/Application.h"
#include "ui/model/AlignLayout.h"

namespace {

ATOM RegisterControlClass() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = TWinControl::StaticWndProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.lpszClassName = L"StillmarkControl";
  return RegisterClassExW(&windowClass);
}

TShiftState ShiftFromKeyboard() {
  TShiftState shift = 0;
  if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
  return shift;
}

TShiftState ShiftFromKeys(WPARAM keys) {
  TShiftState shift = 0;
  if (keys & MK_SHIFT) shift |= ssShift;
  if (keys & MK_CONTROL) shift |= ssCtrl;
  if (keys & MK_LBUTTON) shift |= ssLeft;
  if (keys & MK_RBUTTON) shift |= ssRight;
  if (keys & MK_MBUTTON) shift |= ssMiddle;
  if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
  return shift;
}

LPCWSTR CursorResource(TCursor cursor) {
  switch (cursor) {
    case crHandPoint:
      return reinterpret_cast<LPCWSTR>(IDC_HAND);
    case crIBeam:
      return reinterpret_cast<LPCWSTR>(IDC_IBEAM);
    case crSizeAll:
      return reinterpret_cast<LPCWSTR>(IDC_SIZEALL);
    case crSizeNS:
      return reinterpret_cast<LPCWSTR>(IDC_SIZENS);
    case crSizeWE:
      return reinterpret_cast<LPCWSTR>(IDC_SIZEWE);
    default:
      return reinterpret_cast<LPCWSTR>(IDC_ARROW);
  }
}

}  // namespace

const wchar_t* ControlClassName() {
  static const ATOM atom = RegisterControlClass();
  (void)atom;
  return L"StillmarkControl";
}

HWND ParkingWindow() {
  static TWindowHandle window(CreateWindowExW(WS_EX_TOOLWINDOW, ControlClassName(), L"", WS_POPUP,
                                              0, 0, 0, 0, nullptr, nullptr,
                                              GetModuleHandleW(nullptr), nullptr));
  return window.Get();
}

TWinControl::TWinControl(TWinControl* parent) : TControl(nullptr) {
  WindowProc = [this](TMessage& message) { WndProc(message); };
  if (parent) SetParent(parent);
}

TWinControl::~TWinControl() {
  // Owned children go first, newest first; the others only lose their parent.
  while (!FOwned.empty()) FOwned.pop_back();
  for (TControl* control : std::vector<TControl*>(FControls)) control->SetParent(nullptr);
  if (FHandle) DestroyWindow(FHandle);
}

void TWinControl::SetParent(TWinControl* parent) {
  if (parent == Parent()) return;
  TControl::SetParent(parent);
  if (!FHandle) {
    if (parent && parent->HandleAllocated()) Handle();
    return;
  }
  ::SetParent(FHandle, parent ? parent->Handle() : ParkingWindow());
}

HWND TWinControl::Handle() {
  if (!FHandle) CreateHandle();
  return FHandle;
}

void TWinControl::CreateParams(TCreateParams& params) {
  params.Style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  if (Visible()) params.Style |= WS_VISIBLE;
  if (!Enabled()) params.Style |= WS_DISABLED;
  params.Parent = Parent() ? Parent()->Handle() : ParkingWindow();
}

void TWinControl::CreateHandle() {
  TCreateParams params;
  CreateParams(params);
  CreateWindowExW(params.ExStyle, ControlClassName(), params.Caption.c_str(), params.Style, Left(),
                  Top(), Width(), Height(), params.Parent, nullptr, GetModuleHandleW(nullptr),
                  this);
  if (!FHandle) return;
  // Children made before this window get theirs now, in creation order (which is z-order).
  for (TControl* control : FControls) {
    if (control->IsWindowed()) static_cast<TWinControl*>(control)->Handle();
  }
  CreateWnd();
  AlignControls();
}

LRESULT CALLBACK TWinControl::StaticWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWinControl* self = nullptr;
  if (msg == WM_NCCREATE) {
    self = static_cast<TWinControl*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    if (!self) return DefWindowProcW(window, msg, wParam, lParam);  // the parking window
    self->FHandle = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<TWinControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  }
  if (!self) return DefWindowProcW(window, msg, wParam, lParam);
  TMessage message{msg, wParam, lParam, 0};
  try {
    // A handler may install or remove a hook; the procedure running now stays alive.
    TWndMethod procedure = self->WindowProc;
    procedure(message);
  } catch (...) {
    // Unwinding through the system's frames would leave the window dead: the message counts
    // as handled and the application tells the error.
    Application().HandleException(std::current_exception());
    message.Result = 0;
  }
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->FHandle = nullptr;
  }
  return message.Result;
}

LRESULT TWinControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessage message{msg, wParam, lParam, 0};
  TWndMethod procedure = WindowProc;
  procedure(message);
  return message.Result;
}

void TWinControl::DefaultHandler(TMessage& message) {
  message.Result =
      FHandle ? DefWindowProcW(FHandle, message.Msg, message.WParam, message.LParam) : 0;
}

namespace {

// True when the window has a non-client area (a border, a caption, scroll bars).
bool HasFrame(HWND window) {
  RECT outer{}, client{};
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  return outer.right - outer.left != client.right || outer.bottom - outer.top != client.bottom;
}

// A child window to draw into its top-level window's buffer: where it lands and what of it shows,
// both in the top-level window's client coordinates.
struct TComposedChild {
  TWinControl* Control;
  POINT Origin;
  RECT Clip;
};

// A child window that paints itself (one not of the library, or one with a frame: the tree's
// scroll bars), with its children, and what of it shows: the buffer's copy leaves that out.
struct TApartChild {
  HWND Window;
  RECT Shown;
};

// What of a top-level window's children is drawn into its buffer, and what paints itself.
struct TComposition {
  std::vector<TComposedChild> Children;
  std::vector<TApartChild> Apart;
};

// The visible child windows under window, each before its own children and siblings bottom of
// the z-order first (the order the screen stacks them in). False when a window to be drawn lies
// over one that paints itself: the copy of the buffer leaves that place out.
bool CollectComposable(HWND window, POINT origin, const RECT& clip, TComposition& composition) {
  HWND child = GetWindow(window, GW_CHILD);
  if (child) child = GetWindow(child, GW_HWNDLAST);
  for (; child; child = GetWindow(child, GW_HWNDPREV)) {
    if (!IsWindowVisible(child)) continue;
    RECT bounds{};
    GetWindowRect(child, &bounds);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&bounds), 2);
    OffsetRect(&bounds, origin.x, origin.y);
    RECT shown{};
    if (!IntersectRect(&shown, &bounds, &clip)) continue;
    auto* control = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(child, GWLP_WNDPROC)) ==
                            TWinControl::StaticWndProc
                        ? reinterpret_cast<TWinControl*>(GetWindowLongPtrW(child, GWLP_USERDATA))
                        : nullptr;
    if (!control || HasFrame(child)) {
      composition.Apart.push_back({child, shown});
      continue;
    }
    for (const TApartChild& apart : composition.Apart) {
      RECT overlap{};
      if (IntersectRect(&overlap, &apart.Shown, &shown)) return false;
    }
    const POINT at{bounds.left, bounds.top};
    composition.Children.push_back({control, at, shown});
    if (!CollectComposable(child, at, shown, composition)) return false;
  }
  return true;
}

}  // namespace

void TWinControl::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_ERASEBKGND:
      // A double-buffered control fills its background in the buffer, not on the screen; an
      // erase it asks for itself carries the DC in both parameters.
      if (!FDoubleBuffered || message.WParam == WPARAM(message.LParam)) {
        EraseBackground(reinterpret_cast<HDC>(message.WParam));
      }
      message.Result = 1;
      return;
    case WM_PAINT:
      WmPaint(message);
      return;
    case WM_NCPAINT: {
      // A see-through child asks its parent for its whole picture with a DC in place of the
      // region; the frame is not part of that picture. A window without a frame has nothing
      // to paint there: the system's frame painting, a call per child at every show, is
      // skipped.
      const DWORD type = GetObjectType(reinterpret_cast<HGDIOBJ>(message.WParam));
      if (type == OBJ_DC || type == OBJ_MEMDC || !HasFrame(FHandle)) {
        message.Result = 0;
        return;
      }
      break;
    }
    case WM_PRINTCLIENT: {
      HDC dc = reinterpret_cast<HDC>(message.WParam);
      Perform(WM_ERASEBKGND, WPARAM(dc), LPARAM(dc));
      PaintHandler(dc);
      message.Result = 0;
      return;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSELEAVE:
      HandleMouse(message);
      return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      WORD key = LOWORD(message.WParam);
      KeyDown(key, ShiftFromKeyboard());
      if (key == 0) {
        message.Result = 0;
        return;
      }
      break;
    }
    case WM_CAPTURECHANGED:
      FMouseControl = nullptr;
      FPressed = false;
      break;
    case WM_SETCURSOR:
      if (LOWORD(message.LParam) == HTCLIENT && WmSetCursor()) {
        message.Result = TRUE;
        return;
      }
      break;
    case WM_WINDOWPOSCHANGED:
      WindowPosChanged();
      break;
    default:
      break;
  }
  DefaultHandler(message);
}

void TWinControl::WindowPosChanged() {
  RECT rect;
  GetWindowRect(FHandle, &rect);
  POINT topLeft{rect.left, rect.top};
  if (GetWindowLongW(FHandle, GWL_STYLE) & WS_CHILD) {
    MapWindowPoints(nullptr, GetParent(FHandle), &topLeft, 1);
  }
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  const bool resized = width != Width() || height != Height();
  FLeft = topLeft.x;
  FTop = topLeft.y;
  FWidth = width;
  FHeight = height;
  if (resized) {
    AlignControls();
    Resize();
    if (Align() != alNone && Parent()) Parent()->AlignControls();
  }
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  if (!FHandle) {
    const bool resized = width != Width() || height != Height();
    TControl::SetBounds(left, top, width, height);
    if (resized) AlignControls();
    return;
  }
  width = std::max(0, width);
  height = std::max(0, height);
  if (left == Left() && top == Top() && width == Width() && height == Height()) return;
  // WM_WINDOWPOSCHANGED stores the new bounds and realigns.
  SetWindowPos(FHandle, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWinControl::ChangeScale(TDpiScale from, TDpiScale to) {
  for (TControl* control : std::vector<TControl*>(FControls)) control->ChangeScale(from, to);
  TControl::ChangeScale(from, to);
  AlignControls();
}

void TWinControl::SetVisible(bool visible) {
  if (visible == Visible()) return;
  TControl::SetVisible(visible);
  if (FHandle) ShowWindow(FHandle, visible ? SW_SHOWNA : SW_HIDE);
}

void TWinControl::SetEnabled(bool enabled) {
  if (enabled == Enabled()) return;
  TControl::SetEnabled(enabled);
  if (FHandle) EnableWindow(FHandle, enabled);
}

void TWinControl::SetFocus() {
  if (HWND window = Handle()) ::SetFocus(window);
}

void TWinControl::Invalidate() {
  if (FHandle) InvalidateRect(FHandle, nullptr, TRUE);
}

void TWinControl::Repaint() {
  if (!FHandle) return;
  RedrawWindow(FHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void TWinControl::Update() {
  if (FHandle) RedrawWindow(FHandle, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

TRect TWinControl::ClientRect() const {
  if (!FHandle) return TControl::ClientRect();
  RECT r;
  GetClientRect(FHandle, &r);
  return {r.left, r.top, r.right, r.bottom};
}

TPoint TWinControl::ClientToScreen(TPoint point) const {
  if (!FHandle && !Parent()) return {point.X + Left(), point.Y + Top()};
  if (!FHandle) return TControl::ClientToScreen(point);
  POINT p{point.X, point.Y};
  ::ClientToScreen(FHandle, &p);
  return {p.x, p.y};
}

TPoint TWinControl::ScreenToClient(TPoint point) const {
  if (!FHandle && !Parent()) return {point.X - Left(), point.Y - Top()};
  if (!FHandle) return TControl::ScreenToClient(point);
  POINT p{point.X, point.Y};
  ::ScreenToClient(FHandle, &p);
  return {p.x, p.y};
}

void TWinControl::InsertControl(TControl* control) {
  FControls.push_back(control);
  if (control->IsWindowed() && FHandle) static_cast<TWinControl*>(control)->Handle();
  AlignControls();
}

void TWinControl::RemoveControl(TControl* control) {
  std::erase(FControls, control);
  if (FHovered == control) FHovered = nullptr;
  if (FMouseControl == control) FMouseControl = nullptr;
  AlignControls();
}

void TWinControl::AlignControls() {
  if (FAligning) return;
  FAligning = true;
  std::vector<TAlignItem> items;
  items.reserve(FControls.size());
  for (TControl* control : FControls) {
    items.push_back({control->Align(), control->Visible(), control->BoundsRect()});
  }
  AlignItems(ClientRect(), items);
  for (size_t i = 0; i < items.size(); ++i) {
    const TRect& r = items[i].Bounds;
    if (FControls[i]->Align() != alNone)
      FControls[i]->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  }
  FAligning = false;
}

TControl* TWinControl::ControlAtPos(TPoint point) const {
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TControl* control = *it;
    if (control->IsWindowed() || !control->Visible() || !control->Enabled()) continue;
    if (control->BoundsRect().Contains(point)) return control;
  }
  return nullptr;
}

void TWinControl::UpdateHover(TControl* control) {
  if (control == FHovered) return;
  if (FHovered) FHovered->MouseLeave();
  FHovered = control;
  if (FHovered) FHovered->MouseEnter();
}

void TWinControl::HandleMouse(TMessage& message) {
  if (message.Msg == WM_MOUSELEAVE) {
    FTrackingMouse = false;
    UpdateHover(nullptr);
    if (MouseInside()) MouseLeave();
    message.Result = 0;
    return;
  }
  const TPoint point{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
  const TShiftState shift = ShiftFromKeys(message.WParam);
  if (!FTrackingMouse) {
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, FHandle, 0};
    FTrackingMouse = TrackMouseEvent(&track) != FALSE;
    if (!MouseInside()) MouseEnter();
  }
  TControl* target = FMouseControl ? FMouseControl : ControlAtPos(point);
  if (!FMouseControl) UpdateHover(target);
  const TPoint local = target ? TPoint{point.X - target->Left(), point.Y - target->Top()} : point;
  TControl& receiver = target ? *target : *this;
  const TMouseButton button =
      (message.Msg == WM_RBUTTONDOWN || message.Msg == WM_RBUTTONUP)   ? mbRight
      : (message.Msg == WM_MBUTTONDOWN || message.Msg == WM_MBUTTONUP) ? mbMiddle
                                                                       : mbLeft;
  switch (message.Msg) {
    case WM_MOUSEMOVE:
      receiver.MouseMove(shift, local.X, local.Y);
      break;
    case WM_LBUTTONDBLCLK:
      receiver.DblClick();
      [[fallthrough]];
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      SetCapture(FHandle);
      FMouseControl = target;
      FPressed = message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK;
      receiver.MouseDown(button, shift, local.X, local.Y);
      break;
    default: {  // a button released
      const bool click = button == mbLeft && FPressed;
      const TRect area =
          target ? TRect::Bounds(0, 0, target->Width(), target->Height()) : ClientRect();
      FPressed = false;
      FMouseControl = nullptr;
      if (GetCapture() == FHandle) ReleaseCapture();
      receiver.MouseUp(button, shift, local.X, local.Y);
      if (click && area.Contains(local)) receiver.Click();
      break;
    }
  }
  message.Result = 0;
}

bool TWinControl::WmSetCursor() {
  POINT p;
  GetCursorPos(&p);
  ::ScreenToClient(FHandle, &p);
  TControl* control = ControlAtPos({p.x, p.y});
  TCursor cursor = control && control->Cursor() != crDefault ? control->Cursor() : Cursor();
  if (cursor == crDefault) return false;
  ::SetCursor(LoadCursorW(nullptr, CursorResource(cursor)));
  return true;
}

void TWinControl::WmPaint(TMessage& message) {
  message.Result = 0;
  if (message.WParam) {
    PaintHandler(reinterpret_cast<HDC>(message.WParam));
    return;
  }
  if (FDoubleBuffered && !Parent() && PaintComposed()) return;
  TPaintScope paint(FHandle);
  if (!FDoubleBuffered) {
    PaintHandler(paint.Dc());
    return;
  }
  PaintBuffered(paint.Dc());
}

void TWinControl::PaintBuffered(HDC target, const std::function<void(HDC)>& more) {
  const TRect client = ClientRect();
  TMemoryDc memory(CreateCompatibleDC(target));
  TBitmapHandle buffer(
      CreateCompatibleBitmap(target, std::max(1, client.Width()), std::max(1, client.Height())));
  TSelectObject useBuffer(memory.Get(), buffer.Get());
  Perform(WM_ERASEBKGND, WPARAM(memory.Get()), LPARAM(memory.Get()));
  PaintHandler(memory.Get());
  if (more) more(memory.Get());
  BitBlt(target, 0, 0, client.Width(), client.Height(), memory.Get(), 0, 0, SRCCOPY);
}

// A top-level window whose whole client is to be painted (shown, resized, uncovered) draws itself
// and every child window into one buffer and puts that on the screen at once: each window's own
// paint costs round trips to the system (under Wine to its server and the display), which the
// main window's first paint paid for each of its fifteen windows.
bool TWinControl::PaintComposed() {
  RECT update{};
  const TRect client = ClientRect();
  if (!GetUpdateRect(FHandle, &update, FALSE) || update.left > 0 || update.top > 0 ||
      update.right < client.Width() || update.bottom < client.Height()) {
    return false;
  }
  const RECT whole{0, 0, client.Width(), client.Height()};
  TComposition composition;
  if (!CollectComposable(FHandle, {0, 0}, whole, composition) || composition.Children.empty()) {
    return false;
  }
  { TPaintScope validate(FHandle); }
  // Before they draw: what a child invalidates while drawing stays to be painted again.
  RedrawWindow(FHandle, nullptr, nullptr, RDW_VALIDATE | RDW_ALLCHILDREN);
  for (const TApartChild& apart : composition.Apart) {
    RedrawWindow(apart.Window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  }
  const TWindowDc screen(FHandle, TWindowDc::OverChildren);
  if (!screen.Get()) return true;
  for (const TApartChild& apart : composition.Apart) {
    const RECT& area = apart.Shown;
    ExcludeClipRect(screen.Get(), area.left, area.top, area.right, area.bottom);
  }
  PaintBuffered(screen.Get(), [&composition](HDC memory) {
    for (const TComposedChild& child : composition.Children) {
      const TSavedDc saved(memory);
      SetViewportOrgEx(memory, child.Origin.x, child.Origin.y, nullptr);
      IntersectClipRect(memory, child.Clip.left - child.Origin.x, child.Clip.top - child.Origin.y,
                        child.Clip.right - child.Origin.x, child.Clip.bottom - child.Origin.y);
      // As the child's own buffered paint does: its background, then its content.
      child.Control->Perform(WM_ERASEBKGND, WPARAM(memory), LPARAM(memory));
      child.Control->Perform(WM_PAINT, WPARAM(memory), 0);
    }
  });
  return true;
}

void TWinControl::EraseBackground(HDC dc) {
  if (Color() == clNone || !dc) return;
  const TRect client = ClientRect();
  RECT r{client.Left, client.Top, client.Right, client.Bottom};
  TBrushHandle brush(CreateSolidBrush(ColorToRGB(Color())));
  FillRect(dc, &r, brush.Get());
}

void TWinControl::PaintWindow(HDC) {
  if (OnPaint) OnPaint();
}

void TWinControl::PaintHandler(HDC dc) {
  {
    TSavedDc saved(dc);
    PaintWindow(dc);
  }
  PaintControls(dc);
}

void TWinControl::PaintControls(HDC dc) {
  for (TControl* control : FControls) {
    if (control->IsWindowed() || !control->Visible()) continue;
    TSavedDc saved(dc);
    POINT origin;
    GetViewportOrgEx(dc, &origin);
    SetViewportOrgEx(dc, origin.x + control->Left(), origin.y + control->Top(), nullptr);
    IntersectClipRect(dc, 0, 0, control->Width(), control->Height());
    control->PaintTo(dc);
  }
}

void TCustomControl::PaintWindow(HDC dc) { PaintTo(dc); }

void TCustomControl::Resize() {
  TWinControl::Resize();
  Invalidate();
}

TWindowProcHook::TWindowProcHook(TWinControl& control, THandler handler)
    : FControl(control), FPrevious(control.WindowProc) {
  control.WindowProc = [previous = FPrevious, handler = std::move(handler)](TMessage& message) {
    handler(message, previous);
  };
}

TWindowProcHook::~TWindowProcHook() { FControl.WindowProc = FPrevious; }

int VerticalScrollTarget(HWND window, WPARAM request, const TScrollMetrics& metrics) {
  TScrollRequest kind = srNone;
  int thumb = 0;
  switch (LOWORD(request)) {
    case SB_LINEUP:
      kind = srLineUp;
      break;
    case SB_LINEDOWN:
      kind = srLineDown;
      break;
    case SB_PAGEUP:
      kind = srPageUp;
      break;
    case SB_PAGEDOWN:
      kind = srPageDown;
      break;
    case SB_TOP:
      kind = srTop;
      break;
    case SB_BOTTOM:
      kind = srBottom;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The 32-bit position: the message's own is 16 bits only.
      SCROLLINFO info{};
      info.cbSize = sizeof(info);
      info.fMask = SIF_TRACKPOS;
      GetScrollInfo(window, SB_VERT, &info);
      kind = srThumb;
      thumb = info.nTrackPos;
      break;
    }
    default:
      break;
  }
  return ScrollRequestTarget(metrics, kind, thumb);
}

void SetVerticalScrollBar(HWND window, const TScrollMetrics& metrics) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = std::max(0, metrics.ContentSize - 1);
  info.nPage = UINT(std::max(0, metrics.PageSize));
  info.nPos = metrics.Position;
  SetScrollInfo(window, SB_VERT, &info, TRUE);
}

int VerticalWheelSteps(TWheelAccumulator& wheel, WPARAM wParam, int line) {
  return wheel.Take(GET_WHEEL_DELTA_WPARAM(wParam), WheelLinesPerNotch, line);
}
