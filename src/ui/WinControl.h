// Windowed controls: each has its own child window (made when first needed), its children in
// creation order, a replaceable WindowProc, mouse enter/leave tracking and painting into the
// DC that WM_PAINT, WM_ERASEBKGND or WM_PRINTCLIENT hands in. TCustomControl adds the canvas
// with a virtual Paint and optional double buffering.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Control.h"
#include "ui/GdiHandles.h"
#include "ui/model/ScrollPosition.h"

struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};
using TWndMethod = std::function<void(TMessage&)>;

struct TCreateParams {
  DWORD Style = 0;
  DWORD ExStyle = 0;
  HWND Parent = nullptr;
  std::wstring Caption;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TWinControl* parent = nullptr);
  ~TWinControl() override;

  bool IsWindowed() const override { return true; }
  void SetParent(TWinControl* parent) override;

  // The window, made on first use.
  HWND Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }

  void SetBounds(int left, int top, int width, int height) override;
  // The children first, so that the alignment at the new size sees their new sizes.
  void ChangeScale(TDpiScale from, TDpiScale to) override;
  void SetVisible(bool visible) override;
  void SetEnabled(bool enabled) override;
  void Invalidate() override;
  void Repaint() override;
  // Paints now what of the window and its children waits to be painted, and nothing else.
  void Update();
  TRect ClientRect() const override;
  TPoint ClientToScreen(TPoint point) const override;
  TPoint ScreenToClient(TPoint point) const override;

  // Gives the window the keyboard focus; it then receives the key events.
  void SetFocus();
  bool Focused() const { return FHandle && GetFocus() == FHandle; }

  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool on) { FDoubleBuffered = on; }

  // Children in creation order (windowed and graphic).
  const std::vector<TControl*>& Controls() const { return FControls; }
  // The topmost visible, enabled graphic child under the point (client coordinates), if any.
  TControl* ControlAtPos(TPoint point) const;
  // Creates a child owned by this control (freed with it) and placed on it.
  template <typename T, typename... Args>
  T& Own(Args&&... args) {
    auto child = std::make_unique<T>(this, std::forward<Args>(args)...);
    T& ref = *child;
    FOwned.push_back(std::move(child));
    return ref;
  }

  void AlignControls();

  // The message handler that the window procedure calls; hooks replace it and call the saved
  // one (see TWindowProcHook).
  TWndMethod WindowProc;
  // Sends a message through WindowProc, as the window would receive it.
  LRESULT Perform(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

  TNotifyEvent OnPaint;

  // The window procedure of the library's window class.
  static LRESULT CALLBACK StaticWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

 protected:
  virtual void CreateParams(TCreateParams& params);
  virtual void CreateHandle();
  // Made after the window exists.
  virtual void CreateWnd() {}
  // The default handling: one switch over the messages the library reacts to.
  virtual void WndProc(TMessage& message);
  void DefaultHandler(TMessage& message);
  // Background and content, into the given DC (client coordinates).
  virtual void EraseBackground(HDC dc);
  virtual void PaintWindow(HDC dc);
  void PaintHandler(HDC dc);
  void PaintControls(HDC dc);

 private:
  friend class TControl;

  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  void HandleMouse(TMessage& message);
  void UpdateHover(TControl* control);
  void WmPaint(TMessage& message);
  bool PaintComposed();
  // Background and content into a buffer of the client's size, then whatever more draws there;
  // the buffer is copied to target at once.
  void PaintBuffered(HDC target, const std::function<void(HDC)>& more = nullptr);
  bool WmSetCursor();
  // Takes the bounds the window got from the system (moved or sized by the user or by code).
  void WindowPosChanged();

  HWND FHandle = nullptr;
  std::vector<TControl*> FControls;
  std::vector<std::unique_ptr<TControl>> FOwned;
  bool FDoubleBuffered = false;
  bool FAligning = false;
  bool FTrackingMouse = false;
  TControl* FHovered = nullptr;       // graphic child under the mouse
  TControl* FMouseControl = nullptr;  // graphic child that took the button press
  bool FPressed = false;
};

// A windowed control that paints itself on its canvas.
class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TWinControl* parent = nullptr) : TWinControl(parent) {}

 protected:
  void PaintWindow(HDC dc) override;
  // What it paints depends on its size (centred texts, right-hand edges): painted whole again,
  // not only where a larger size uncovers it.
  void Resize() override;
};

// Puts a handler in front of a control's WindowProc for its lifetime; the handler gets the
// message and the saved procedure to call before or after its own work.
class TWindowProcHook {
 public:
  using THandler = std::function<void(TMessage&, const TWndMethod& previous)>;
  TWindowProcHook(TWinControl& control, THandler handler);
  TWindowProcHook(const TWindowProcHook&) = delete;
  TWindowProcHook& operator=(const TWindowProcHook&) = delete;
  ~TWindowProcHook();

 private:
  TWinControl& FControl;
  TWndMethod FPrevious;
};

// The class name every window of the library is registered under.
const wchar_t* ControlClassName();
// A hidden window that holds windowed controls that have no parent yet.
HWND ParkingWindow();
// Where a vertical scroll bar request (the wParam of WM_VSCROLL) moves the position, clamped;
// the thumb's position is read back in full. Unknown requests leave the position as it is.
int VerticalScrollTarget(HWND window, WPARAM request, const TScrollMetrics& metrics);
// Shows the position, the content and the page on the window's vertical scroll bar.
void SetVerticalScrollBar(HWND window, const TScrollMetrics& metrics);
// Lines a wheel notch scrolls.
constexpr int WheelLinesPerNotch = 3;
// How far a WM_MOUSEWHEEL (its wParam) scrolls, in line's unit, positive down; a part of a notch
// is kept for the next message.
int VerticalWheelSteps(TWheelAccumulator& wheel, WPARAM wParam, int line);
