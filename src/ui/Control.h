// The control base: bounds in its parent's client coordinates, alignment, visibility, enabling,
// colour, font, cursor, mouse events and painting. A plain TControl is windowless (a graphic
// control): its parent paints it and hands it the mouse messages that fall on it.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "ui/Canvas.h"
#include "ui/model/DpiScale.h"
#include "ui/model/UiTypes.h"

class TWinControl;

using TNotifyEvent = std::function<void()>;
using TMouseEvent = std::function<void(TMouseButton, TShiftState, int x, int y)>;
using TMouseMoveEvent = std::function<void(TShiftState, int x, int y)>;
// The virtual-key code; a handler that sets it to 0 keeps the key from the default handling.
using TKeyEvent = std::function<void(WORD& key, TShiftState shift)>;

class TControl {
 public:
  explicit TControl(TWinControl* parent = nullptr);
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;
  virtual ~TControl();

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* parent);
  virtual bool IsWindowed() const { return false; }

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  TRect BoundsRect() const { return TRect::Bounds(FLeft, FTop, FWidth, FHeight); }
  virtual void SetBounds(int left, int top, int width, int height);
  void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
  void SetLeft(int left) { SetBounds(left, FTop, FWidth, FHeight); }
  void SetTop(int top) { SetBounds(FLeft, top, FWidth, FHeight); }
  void SetWidth(int width) { SetBounds(FLeft, FTop, width, FHeight); }
  void SetHeight(int height) { SetBounds(FLeft, FTop, FWidth, height); }
  virtual TRect ClientRect() const { return TRect::Bounds(0, 0, FWidth, FHeight); }
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign align);
  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, and every parent up to the top-level window visible too.
  bool Showing() const;
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool enabled);
  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  TFont& Font() { return FFont; }
  const TFont& Font() const { return FFont; }
  TCursor Cursor() const { return FCursor; }
  virtual void SetCursor(TCursor cursor) { FCursor = cursor; }

  virtual void Invalidate();
  // Invalidates and paints at once.
  virtual void Repaint();

  virtual TPoint ClientToScreen(TPoint point) const;
  virtual TPoint ScreenToClient(TPoint point) const;
  // The position of the control's client origin in its parent's client area.
  TPoint ClientOrigin() const;

  bool MouseInside() const { return FMouseInside; }

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnResize;
  TKeyEvent OnKeyDown;

  // The canvas that Paint draws on; valid during Paint only.
  TCanvas& Canvas() { return FCanvas; }
  // Paints the graphic control into a DC whose origin is the control's top-left.
  void PaintTo(HDC dc);

  // The window moved to a monitor of another DPI (the program's scale is already the new one):
  // the control takes its bounds at the new scale. Controls that keep device sizes of their
  // own take those again too, and the work given to AtEveryScale runs again.
  virtual void ChangeScale(TDpiScale from, TDpiScale to);
  // What the control takes at one scale and must take again at another (a picture made for
  // the scale): runs now, and again after each change of the program's scale.
  void AtEveryScale(std::function<void()> take);

  // Mouse handling, called by the parent for graphic controls and by the window for windowed
  // ones; coordinates are the control's client coordinates.
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void Click();
  virtual void DblClick();
  virtual void MouseEnter();
  virtual void MouseLeave();
  // A key pressed while the control's window has the keyboard focus.
  virtual void KeyDown(WORD& key, TShiftState shift);

 protected:
  virtual void Paint() {}
  virtual void Resize();
  // Called when the parent's realignment must run again (size, alignment or visibility).
  void RequestAlign();
  // Runs what AtEveryScale was given, in the order given.
  void TakeScaleWork();

  TCanvas FCanvas;

 private:
  friend class TWinControl;

  TWinControl* FParent = nullptr;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  TAlign FAlign = alNone;
  bool FVisible = true;
  bool FEnabled = true;
  bool FMouseInside = false;
  TColor FColor = clBtnFace;
  TFont FFont;
  TCursor FCursor = crDefault;
  std::vector<std::function<void()>> FScaleWork;
};
