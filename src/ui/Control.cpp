#include "ui/Control.h"

#include "ui/GdiHandles.h"
#include "ui/WinControl.h"

TControl::TControl(TWinControl* parent) {
  FFont.OnChange = [this] { Invalidate(); };
  if (parent) SetParent(parent);
}

TControl::~TControl() {
  if (FParent) FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == FParent) return;
  if (FParent) {
    Invalidate();
    FParent->RemoveControl(this);
  }
  FParent = parent;
  if (FParent) {
    FParent->InsertControl(this);
    Invalidate();
  }
}

void TControl::SetBounds(int left, int top, int width, int height) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  const bool resized = width != FWidth || height != FHeight;
  Invalidate();
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  Invalidate();
  if (resized) Resize();
  if (FAlign != alNone) RequestAlign();
}

void TControl::ChangeScale(TDpiScale from, TDpiScale to) {
  TRect bounds = RescaleRect(BoundsRect(), from, to);
  // A window's place on the screen is no designed number: it stays, and its size is scaled as a
  // size, so that it comes back exactly wherever the window stands.
  if (!FParent) {
    bounds =
        TRect::Bounds(FLeft, FTop, to.Scale(from.Unscale(FWidth)), to.Scale(from.Unscale(FHeight)));
  }
  // An aligned control is placed by its parent; what it keeps is its depth from the side it is
  // aligned to, a size, scaled as one so that it comes back exactly whatever its place was.
  if (FAlign == alTop || FAlign == alBottom) {
    bounds.Bottom = bounds.Top + to.Scale(from.Unscale(FHeight));
  } else if (FAlign == alLeft || FAlign == alRight) {
    bounds.Right = bounds.Left + to.Scale(from.Unscale(FWidth));
  }
  SetBoundsRect(bounds);
  TakeScaleWork();
}

void TControl::AtEveryScale(std::function<void()> take) {
  take();
  FScaleWork.push_back(std::move(take));
}

void TControl::TakeScaleWork() {
  for (const std::function<void()>& take : FScaleWork) take();
}

void TControl::SetAlign(TAlign align) {
  if (align == FAlign) return;
  FAlign = align;
  RequestAlign();
}

void TControl::SetVisible(bool visible) {
  if (visible == FVisible) return;
  if (!visible) Invalidate();
  FVisible = visible;
  if (visible) Invalidate();
  if (!visible && FMouseInside) MouseLeave();
  RequestAlign();
}

bool TControl::Showing() const {
  if (!FVisible) return false;
  return FParent ? FParent->Showing() : IsWindowed();
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  Invalidate();
}

void TControl::SetColor(TColor color) {
  if (color == FColor) return;
  FColor = color;
  Invalidate();
}

void TControl::Invalidate() {
  if (!FParent || !FParent->HandleAllocated()) return;
  RECT r{FLeft, FTop, FLeft + FWidth, FTop + FHeight};
  InvalidateRect(FParent->Handle(), &r, TRUE);
}

void TControl::Repaint() {
  Invalidate();
  if (FParent && FParent->HandleAllocated()) UpdateWindow(FParent->Handle());
}

TPoint TControl::ClientOrigin() const { return {FLeft, FTop}; }

TPoint TControl::ClientToScreen(TPoint point) const {
  if (!FParent) return point;
  const TPoint origin = ClientOrigin();
  return FParent->ClientToScreen({point.X + origin.X, point.Y + origin.Y});
}

TPoint TControl::ScreenToClient(TPoint point) const {
  if (!FParent) return point;
  const TPoint inParent = FParent->ScreenToClient(point);
  const TPoint origin = ClientOrigin();
  return {inParent.X - origin.X, inParent.Y - origin.Y};
}

void TControl::PaintTo(HDC dc) {
  FCanvas.Lock();
  FCanvas.SetHandle(dc);
  // Copied only when it differs, so the canvas keeps its GDI font from paint to paint.
  if (!(FCanvas.Font == FFont)) FCanvas.Font = FFont;
  Paint();
  FCanvas.SetHandle(nullptr);
  FCanvas.Unlock();
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(shift, x, y);
}

void TControl::Click() {
  if (OnClick) OnClick();
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick();
}

void TControl::MouseEnter() {
  FMouseInside = true;
  if (OnMouseEnter) OnMouseEnter();
}

void TControl::MouseLeave() {
  FMouseInside = false;
  if (OnMouseLeave) OnMouseLeave();
}

void TControl::KeyDown(WORD& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(key, shift);
}

void TControl::Resize() {
  if (OnResize) OnResize();
}

void TControl::RequestAlign() {
  if (FParent) FParent->AlignControls();
}
